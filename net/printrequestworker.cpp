/*
 * Takes print requests from acceptance to a finished or failed print and keeps a file on disk for
 * each journalled one, so that a request outlives the process. QueueItem queues an item,
 * ProcessItem takes it on the worker thread, and ProcessRequest, used when no other handler is
 * given, checks the paths, prints through the registered host, moves the data file and at last
 * removes the journal entry. At a later start Recover reads what ended processes left: entries
 * still queued run again, entries already printing are reported and not repeated. The journal
 * methods that write share one lock.
 */
#include "printrequestworker.h"
#include "afxjoints.h"

#include "netmessage.h"
#include "printserverlink.h"
#include "programfolders.h"
#include "serverlog.h"
#include "sysfile.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

CPrintRequestHost* g_pPrintRequestHost = nullptr;
AFX_JOINT("SetPrintRequestHost", g_pPrintRequestHost == nullptr);

// This run of the program, told apart from an earlier one of the same process id.
const long long g_nPrjRun =
    std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();

constexpr const char* kPrjSuffix = ".request";

// One field a line: '\\' and line ends escaped.
std::string PrjEscape(const CString& strText)
{
    std::string out;
    for (const char c : strText.ToUtf8()) {
        // The backslash has to be escaped too: C:\new is written as C:\\new, since PrjUnescape
        // would otherwise read \n as a line end and give back a broken path.
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

CString PrjUnescape(const std::string& line)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        const char c = line[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return CString::FromUtf8(out);
}

// The id's parts: "<time>-<process>-<run>-<number>".
bool PrjIdParts(const std::string& id, long long& nPid, long long& nRun)
{
    // Each search starts behind the previous dash and npos is passed along, so testing c covers
    // all three. An id ending in -4321-99-00000007 gives nPid 4321 and nRun 99; the leading time
    // and the closing number are not parsed.
    std::size_t a = id.find('-');
    std::size_t b = a == std::string::npos ? a : id.find('-', a + 1);
    std::size_t c = b == std::string::npos ? b : id.find('-', b + 1);
    if (c == std::string::npos)
        return false;
    // stoll throws on an empty, non-numeric or oversized part; false then makes ListLeftOver treat
    // the file as left over.
    try {
        nPid = std::stoll(id.substr(a + 1, b - a - 1));
        nRun = std::stoll(id.substr(b + 1, c - b - 1));
    } catch (...) {
        return false;
    }
    return true;
}

bool PrjRunsStill(long long nPid, long long nRun)
{
    // Process ids are reused, so an entry with this process's own id can stem from an earlier run;
    // the run number in the id tells them apart.
    if (nPid == static_cast<long long>(::getpid()))
        return nRun == g_nPrjRun;
    // Signal 0 sends nothing and just tests whether the process exists; EPERM means it does, under
    // another user. The test for a positive id must come first, because kill takes 0 and negative
    // numbers as process groups.
    return nPid > 0 && (::kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The journal of accepted requests

CPrintRequestJournal::CPrintRequestJournal(const CString& strFolder) : m_strFolder(strFolder) {}

CString CPrintRequestJournal::PathOf(const CString& strId) const
{
    return m_strFolder + u"/" + strId + CString::FromUtf8(kPrjSuffix);
}

// The file holds nine lines: the state, four escaped paths, four numbers. ListLeftOver reads them
// by position and MarkPrinting rewrites the first one, so all three must change together. The
// caller holds m_lock, which is not recursive.
BOOL CPrintRequestJournal::Write(const CString& strId, const CPrintItem& item, bool bPrinting)
{
    std::string text = bPrinting ? "printing\n" : "queued\n";
    for (const CString* p : {&item.strTemplate, &item.strDataFile, &item.strArchiveFolder, &item.strErrorFolder})
        text += PrjEscape(*p) + "\n";
    text += std::to_string(item.nSplitPrint) + "\n" + std::to_string(item.nRecordsPerBatch) + "\n" +
            std::to_string(item.nMoveProcessedFile) + "\n" + std::to_string(item.nPathRule) + "\n";
    return WriteFileReplacing(PathOf(strId), text);
}

CString CPrintRequestJournal::Add(const CPrintItem& item)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::error_code ec;
    std::filesystem::create_directories(m_strFolder.ToUtf8(), ec);
    const long long nNow =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    CString strId;
    // The time is padded to 20 digits so that ids sorted as text are in order of age: unpadded, 10
    // would sort before 9. The counter keeps two ids apart when the clock gives the same reading
    // twice.
    strId.Format(u"%020lld-%lld-%lld-%08u", nNow, static_cast<long long>(::getpid()), g_nPrjRun, ++m_nNext);
    // The rest of the code copes with an empty id: MarkPrinting and Remove then do nothing, and
    // the request can still be printed, without an entry to recover it from.
    if (!Write(strId, item, false)) {
        SERVER_LOG(u"Failing: Print request journal: [%s] could not be written.", PathOf(strId));
        return CString();
    }
    return strId;
}

BOOL CPrintRequestJournal::MarkPrinting(const CString& strId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::string text;
    if (strId.IsEmpty() || !ReadWholeFile(PathOf(strId), text, 1 << 20))
        return FALSE;
    if (text.rfind("queued\n", 0) != 0)
        return text.rfind("printing\n", 0) == 0;
    text.replace(0, 6, "printing");
    return WriteFileReplacing(PathOf(strId), text);
}

void CPrintRequestJournal::Remove(const CString& strId)
{
    if (strId.IsEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    std::error_code ec;
    std::filesystem::remove(PathOf(strId).ToUtf8(), ec);
}

// Takes no lock: entries of the current run are skipped by their id before they are opened, so it
// does not read files that Add or MarkPrinting is writing.
std::vector<CPrintRequestJournal::Entry> CPrintRequestJournal::ListLeftOver() const
{
    std::vector<Entry> entries;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(m_strFolder.ToUtf8(), ec)) {
        const std::string name = e.path().filename().string();
        if (!name.ends_with(kPrjSuffix) || !e.is_regular_file(ec))
            continue;
        const std::string id = name.substr(0, name.size() - std::string(kPrjSuffix).size());
        long long nPid = 0, nRun = 0;
        // Skipped while the process that wrote it lives. An id that cannot be parsed names no
        // process to ask for and is taken as left over.
        if (PrjIdParts(id, nPid, nRun) && PrjRunsStill(nPid, nRun))
            continue;
        std::string text;
        if (!ReadWholeFile(CString::FromUtf8(e.path().string()), text, 1 << 20))
            continue;
        std::vector<std::string> lines;
        for (std::size_t nStart = 0; nStart < text.size();) {
            const std::size_t nEnd = text.find('\n', nStart);
            if (nEnd == std::string::npos)
                break;
            lines.push_back(text.substr(nStart, nEnd - nStart));
            nStart = nEnd + 1;
        }
        Entry entry;
        entry.strId = CString::FromUtf8(id);
        // A file cut short (it never is: each is written whole) would name no data file.
        if (lines.size() >= 8) {
            entry.bPrinting = lines[0] == "printing";
            entry.item.strTemplate = PrjUnescape(lines[1]);
            entry.item.strDataFile = PrjUnescape(lines[2]);
            entry.item.strArchiveFolder = PrjUnescape(lines[3]);
            entry.item.strErrorFolder = PrjUnescape(lines[4]);
            entry.item.nSplitPrint = std::atoi(lines[5].c_str());
            entry.item.nRecordsPerBatch = std::atoi(lines[6].c_str());
            entry.item.nMoveProcessedFile = std::atoi(lines[7].c_str());
            entry.item.nPathRule = lines.size() >= 9 ? std::atoi(lines[8].c_str()) : CPrintItem::pathsAsGiven;
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.strId < b.strId; });
    return entries;
}

int CPrintRequestJournal::Recover(const std::function<void(const CPrintItem&)>& requeue)
{
    // The list is taken before the loop because requeue can write new entries into the same
    // folder.
    const std::vector<Entry> entries = ListLeftOver();
    for (const Entry& entry : entries) {
        const CPrintItem& item = entry.item;
        if (item.strDataFile.IsEmpty()) {
            SERVER_LOG(u"Failing: Print request journal: the entry [%s] names no data file; removed.", PathOf(entry.strId));
        } else if (!entry.bPrinting) {
            SERVER_LOG(u"Process: Print request taken again after a restart.Template[-%s-].Data[-%s-].", item.strTemplate,
                       item.strDataFile);
            requeue(item);
        } else if (item.nMoveProcessedFile == 1 && FileExists(item.strDataFile) &&
                   MoveProcessedFile(item.strDataFile, 0, item.strArchiveFolder, item.strErrorFolder)) {
            // Pages may already be out, so an interrupted print is not queued again; mode 0 has
            // sent its file to the error folder.
            SERVER_LOG(u"Failing: Print request: the processor stopped while it printed the data file [%s] with the "
                       u"template [%s]; its records may be printed in part. Moved to [%s].",
                       item.strDataFile, item.strTemplate, item.strErrorFolder);
        } else {
            SERVER_LOG(u"Failing: Print request: the processor stopped while it printed the data file [%s] with the "
                       u"template [%s]; its records may be printed in part. The file was not moved.",
                       item.strDataFile, item.strTemplate);
        }
        // Removed after the requeue: once the new entry is written, a stop between the two leaves
        // the request on disk twice rather than not at all.
        Remove(entry.strId);
    }
    return static_cast<int>(entries.size());
}

void CPrintItem::NotePrintingStarts() const
{
    if (pJournal)
        pJournal->MarkPrinting(strJournalId);
}

BOOL CPrintItem::PathHolds(const CString& strPath) const
{
    if (strPath.IsEmpty())
        return TRUE;
    switch (nPathRule) {
    case pathsInRoots:
        if (CPrintServerLink::StaysInRequestRoots(strPath))
            return TRUE;
        SERVER_LOG(u"Failing: Print request: [%s] now leads outside the request roots (a link stands in its place); "
                   u"it is neither read nor moved.",
                   strPath);
        return FALSE;
    case pathsNoLinks: {
        struct stat st {};
        // lstat looks at the link itself, where stat would follow it. Just the data file is tested
        // under this rule; the template and the folders pass, and so does a file that is missing.
        if (strPath != strDataFile || ::lstat(strPath.ToUtf8().c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return TRUE;
        SERVER_LOG(u"Failing: Print request: the data file [%s] is a link now; it is neither read nor moved.", strPath);
        return FALSE;
    }
    default: return TRUE;
    }
}

void SetPrintRequestHost(CPrintRequestHost* pHost) { g_pPrintRequestHost = pHost; }

CPrintRequestHost& ThePrintRequestHost()
{
    static CPrintRequestHost none;
    return g_pPrintRequestHost ? *g_pPrintRequestHost : none;
}

CString TemplatePathForDataFile(const CString& strDataFile)
{
    const int nNameStart = std::max(strDataFile.ReverseFind(u'/'), strDataFile.ReverseFind(u'\\')) + 1;
    const int nDot = strDataFile.ReverseFind(u'.');
    // A dot before the name belongs to a folder: for /a.b/list it is at 2 and the name starts at
    // 5, so .kbt is added. /in/list.csv becomes /in/list.kbt.
    if (nDot < nNameStart)
        return strDataFile + u".kbt";
    return strDataFile.Left(nDot) + u".kbt";
}

// Each way out returns kContinue, so a failed request does not end the worker; the outcome goes to
// pResult, which may be null.
int CPrintRequestWorker::ProcessRequest(const CPrintItem& item, int* pResult)
{
    const CString strTemplate =
        item.strTemplate.IsEmpty() ? TemplatePathForDataFile(item.strDataFile) : item.strTemplate;
    SERVER_LOG(u"Process: Print request taken.Template[-%s-].Data[-%s-].", strTemplate, item.strDataFile);
    // The paths are checked again as they are used: here, and by the host before each open.
    const int nResult = item.PathHolds(strTemplate) && item.PathHolds(item.strDataFile)
                            ? ThePrintRequestHost().PrintWithData(item, strTemplate)
                            : CPrintRequestHost::resultPathMoved;
    // Fetched right after the call and on the same thread, because the host keeps the reason for
    // the calling thread's last print and hands it out once.
    const CString strReason = nResult == CPrintRequestHost::resultPrinted ? CString()
                                                                        : ThePrintRequestHost().TakeFailureReason();
    if (pResult)
        *pResult = nResult;
    // Done with once its file is where it goes, whatever the outcome; a request stopped by
    // the program's end stays for the next start.
    struct Done {
        // The destructor covers the early returns as well as the move at the end; the item, held
        // by reference, outlives this object.
        const CPrintItem& item;
        bool bKeep;
        ~Done()
        {
            if (item.pJournal && !bKeep)
                item.pJournal->Remove(item.strJournalId);
        }
    } const done{item, nResult == CPrintRequestHost::resultStopped};
    const CString& strData = item.strDataFile;
    switch (nResult) {
    case CPrintRequestHost::resultPrinted:
        break;
    case CPrintRequestHost::resultOwnData:
        // Moving it would take the template's own data away.
        SERVER_LOG(u"Failing: Print request: the data file [%s] is the template's own data [%s]; it stays.", strData,
                   strTemplate);
        return kContinue;
    case CPrintRequestHost::resultStopped:
        SERVER_LOG(u"Print request stopped before its end: [%s] stays for the next start.", strData);
        return kContinue;
    case CPrintRequestHost::resultTemplateNotOpen:
        SERVER_LOG(u"Failing: Print request: the template [%s] does not open. Data file [%s].", strTemplate, strData);
        break;
    case CPrintRequestHost::resultMissing:
        SERVER_LOG(u"Failing: Print request: the data file [%s] does not exist or has been deleted; skipped.", strData);
        return kContinue;
    case CPrintRequestHost::resultUnreadable:
        SERVER_LOG(u"Failing: Print request: the data file [%s] cannot be read as data (no access, read-only or "
                   u"not data of the template's kind).",
                   strData);
        break;
    case CPrintRequestHost::resultNoRecords:
        SERVER_LOG(u"Failing: Print request: the data file [%s] holds no record.", strData);
        break;
    case CPrintRequestHost::resultWrongFields:
        SERVER_LOG(u"Failing: Print request: the data file [%s] lacks fields the template [%s] uses.", strData,
                   strTemplate);
        break;
    // If the request moves files, the data file still goes to the error folder when only the
    // template's path changed; if its own path no longer holds, the check before the move keeps it
    // in place.
    case CPrintRequestHost::resultPathMoved:
        SERVER_LOG(u"Failing: Print request: the template [%s] or the data file [%s] leads elsewhere than when the "
                   u"request was accepted; nothing printed.",
                   strTemplate, strData);
        break;
    case CPrintRequestHost::resultSwitchFailed:
        SERVER_LOG(u"Failing: Print request: the data file [%s] could not be switched into the template [%s].", strData,
                   strTemplate);
        break;
    default:
        if (strReason.IsEmpty())
            SERVER_LOG(u"Failing: Print request: printing the template [%s] with the data file [%s] failed.",
                       strTemplate, strData);
        else
            SERVER_LOG(u"Failing: Print request: printing the template [%s] with the data file [%s] failed: %s",
                       strTemplate, strData, strReason);
        break;
    }
    if (item.nMoveProcessedFile != 1 || !FileExists(strData))
        return kContinue;
    const int nMode = nResult == CPrintRequestHost::resultPrinted ? 1 : 0;
    // Nothing is moved from or to a place a link now puts elsewhere.
    if (!item.PathHolds(strData) || !item.PathHolds(nMode == 1 ? item.strArchiveFolder : item.strErrorFolder)) {
        SERVER_LOG(u"Failing: Print request: the data file [%s] was not moved.", strData);
        return kContinue;
    }
    if (!MoveProcessedFile(strData, nMode, item.strArchiveFolder, item.strErrorFolder))
        SERVER_LOG(u"Failing: Print request: the data file [%s] could not be moved to [%s].", strData,
                   nMode == 1 ? item.strArchiveFolder : item.strErrorFolder);
    return kContinue;
}

// The path rule and the journal fields keep their defaults here; CPrintServerLink sets them before
// the item is queued.
CPrintItem CPrintItem::FromRequest(const PrintRequest& request)
{
    CPrintItem item;
    item.strTemplate = request.m_strTemplate;
    item.strDataFile = request.m_strDataFile;
    item.strArchiveFolder = request.m_strArchiveFolder;
    item.strErrorFolder = request.m_strErrorFolder;
    item.nSplitPrint = request.m_nSplitPrint;
    item.nRecordsPerBatch = request.m_nRecordsPerBatch;
    item.nMoveProcessedFile = request.m_nMoveProcessedFile;
    return item;
}

CPrintRequestWorker::CPrintRequestWorker(Handler handler) : m_handler(std::move(handler)) {}

CPrintRequestWorker::~CPrintRequestWorker()
{
    // Must happen in this destructor: once m_handler and the override of ProcessItem are gone, a
    // running thread has nothing valid to call.
    End();
}

void CPrintRequestWorker::QueueItem(const CPrintItem& item)
{
    auto* pEntry = new WorkQueueItem;
    pEntry->nKind = kindPrint;
    pEntry->pValue2 = new CPrintItem(item);
    AddItem(pEntry);
}

BOOL CPrintRequestWorker::End()
{
    // A second call, such as the destructor's after an explicit End, queues no further quit item.
    if (m_bEnded || !IsStarted())
        return FALSE;
    m_bEnded = true;
    auto* pEntry = new WorkQueueItem;
    pEntry->nKind = kindQuit;
    AddItem(pEntry);
    int nExitCode = -1;
    return WaitForExit(&nExitCode) && nExitCode == 0;
}

int CPrintRequestWorker::ProcessItem(int nKind, int, void* pValue2, int)
{
    switch (nKind) {
    case kindPrint: {
        // Takes ownership of the copy made in QueueItem, so it is freed even when the handler
        // throws.
        std::unique_ptr<CPrintItem> item(static_cast<CPrintItem*>(pValue2));
        if (item)
            m_handler ? m_handler(*item) : static_cast<void>(ProcessRequest(*item));
        return kContinue;
    }
    case kindQuit:
        // 0 in place of kContinue ends the thread, and it is the exit code End checks for. Items
        // queued earlier have been carried out by then.
        return 0;
    default:
        return 0;
    }
}
