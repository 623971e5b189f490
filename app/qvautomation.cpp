// Print requests on the processor's template documents, and the view's hot folders on the
// folder monitor.
#include "qvautomation.h"
#include "afxjoints.h"

#include "autoprintdlg.h"
#include "hotfolder.h"
#include "mainframe.h"
#include "netmessage.h"
#include "printserverlink.h"
#include "quorvantisdoc.h"
#include "serverlog.h"

#include "manager/extabmodelmanager.h"
#include "print.h"
#include "processorapp.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "winapp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Not owned. While this is null, TheQvTemplateOpener() answers with its own static opener.
CQvTemplateOpener* g_pQaOpener = nullptr;
AFX_JOINT("SetQvTemplateOpener", g_pQaOpener == nullptr);
// The one automation object: InstallQvAutomation creates it, and RemoveQvAutomation deletes it and
// sets this back to null.
CQvAutomation* g_pQaAutomation = nullptr;
AFX_JOINT("InstallQvAutomation", g_pQaAutomation == nullptr);
class CQaFolderHandler;
// The view's handlers alive now: they let go of the monitor before it ends.
std::set<CQaFolderHandler*> g_qaHandlers;

// The requests whose document work was handed to the user-interface thread.
struct QaCall {
    // Set under g_qaLock after nResult and strReason, so a waiter that sees it true finds both
    // filled in.
    bool bDone = false;
    // Set by the waiting thread when it gives up. Work that is still queued then returns without
    // touching a document.
    bool bAbandoned = false;
    int nResult = CPrintRequestHost::resultStopped;
    // Carries the reason from the user-interface thread to the waiting one, because t_strQaFailure
    // has a separate value in each thread.
    CString strReason;
};
// Why the thread's last request did not print.
thread_local CString t_strQaFailure;
// The first question a request's work answered No to, or its first error box (the
// user-interface thread's own).
CString g_strQaBoxFailure;
// Guards g_bQaAbandon and the fields of each QaCall. It is not held while a request prints, so
// Abandon() can get through during a long job.
std::mutex g_qaLock;
std::condition_variable g_qaWake;
bool g_bQaAbandon = false;

// Without an application object there is no loop to hand work to, so the calling thread counts as
// the user-interface thread and does the work itself.
bool QaOnUiThread()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    return !pApp || QThread::currentThread() == pApp->thread();
}

// The journal: the template's data file, its folder of copies, the copies there before.
struct QaJournal {
    // In the file this is the first line and the backup folder the second; each name in the set
    // follows on a line of its own.
    std::string dataFile;
    std::string backupFolder;
    std::set<std::string> before;
};

// Writes a file beside the journal and renames it over the old one, so a run that breaks off in
// between leaves no half-written journal under the real name. The inner block closes the stream
// before the rename.
bool QaWriteJournal(const QaJournal& j)
{
    const std::string path = CQvPrintRequestHost::GetJournalPath().ToUtf8();
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dataFile << '\n' << j.backupFolder << '\n';
        for (const std::string& name : j.before)
            out << name << '\n';
        // The output is buffered, so a full disk may show only here; checking the stream before
        // the flush could miss it.
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

// False when the file is absent or when either of the first two lines is missing or empty. The
// list of names may be empty: the backup folder then held nothing before the switch.
bool QaReadJournal(QaJournal& j)
{
    std::ifstream in(CQvPrintRequestHost::GetJournalPath().ToUtf8(), std::ios::binary);
    if (!in || !std::getline(in, j.dataFile) || !std::getline(in, j.backupFolder))
        return false;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            j.before.insert(line);
    return !j.dataFile.empty() && !j.backupFolder.empty();
}

void QaRemoveJournal()
{
    std::error_code ec;
    std::filesystem::remove(CQvPrintRequestHost::GetJournalPath().ToUtf8(), ec);
}

// A folder that is missing or cannot be read gives an empty set and no exception, so callers can't
// tell it from an empty folder.
std::set<std::string> QaFolderNames(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.insert(e.path().filename().string());
    return names;
}

// While a request's document work runs, a message box would hold every later request until
// someone closes it: its text goes to the log and its safe answer is taken.
int QaLogMessageBox(LPCTSTR lpszText, UINT nType)
{
    CString strText(lpszText ? lpszText : u"");
    strText.Replace(u"\r\n", u" ");
    SERVER_LOG(u"Print request message: %s", strText);
    // A question's safe answer, or an error, stops what asked: the request has not printed.
    const UINT nButtons = nType & 0x0F;
    // Only the first such box is kept, as later ones often follow from it. A Yes/No question is
    // recorded and answered No; an OK box with the error icon is recorded and answered OK; an OK
    // box with an information or warning icon is only logged.
    if (g_strQaBoxFailure.IsEmpty() && (nButtons != MB_OK || (nType & 0xF0) == MB_ICONERROR))
        g_strQaBoxFailure = strText;
    switch (nButtons) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    // Covers the sets of buttons that have a Cancel, such as OK/Cancel and Yes/No/Cancel.
    default: return IDCANCEL;
    }
}

// Puts QaLogMessageBox in place for the life of the object and then restores the hook found
// before. The recorded failure is emptied at the start, not at the end, so it can be read as long
// as no new object is made. Copying is barred, since each copy would restore the hook again.
class QaQuietBoxes {
public:
    QaQuietBoxes() : m_pBefore(AfxGetMessageBoxHook())
    {
        g_strQaBoxFailure.Empty();
        AfxSetMessageBoxHook(&QaLogMessageBox);
    }
    ~QaQuietBoxes() { AfxSetMessageBoxHook(m_pBefore); }
    QaQuietBoxes(const QaQuietBoxes&) = delete;
    QaQuietBoxes& operator=(const QaQuietBoxes&) = delete;

private:
    AfxMessageBoxHook m_pBefore;
};

// Both paths name one file: the same text, or another way to the same file (letter case
// makes another file).
bool QaIsSameFile(const CString& strA, const CString& strB)
{
    // Equal text is enough, even when no such file exists; the comparison below needs both files
    // to be there.
    if (strA == strB)
        return true;
    std::error_code ec;
    // Sees through links and relative parts. An error, such as a missing file, counts as two
    // different files.
    return std::filesystem::equivalent(strA.ToUtf8(), strB.ToUtf8(), ec) && !ec;
}

bool QaIsReadable(const CString& strPath)
{
    std::ifstream in(strPath.ToUtf8(), std::ios::binary);
    return in.good();
}

bool QaIsReadOnly(const CString& strPath)
{
    std::error_code ec;
    const auto perms = std::filesystem::status(strPath.ToUtf8(), ec).permissions();
    // Looks at the owner's write permission, not at whether this process could write. If the
    // status can't be read the answer is false.
    return !ec && (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

// The fields the template uses that the file lacks, in the template's order.
std::vector<CString> QaMissingFields(const CStringArray& arHave, const CStringArray& arNeed)
{
    std::vector<CString> missing;
    for (INT_PTR i = 0; i < arNeed.GetSize(); ++i) {
        bool bFound = false;
        // Names must match exactly, letter case included. With "Name, City" needed and "Name,
        // city" present, City is reported missing.
        for (INT_PTR j = 0; j < arHave.GetSize() && !bFound; ++j)
            bFound = arHave[j] == arNeed[i];
        if (!bFound)
            missing.push_back(arNeed[i]);
    }
    return missing;
}

// Adapter of the view's folder handler onto a hot-folder handler of the monitor.
class CQaFolderHandler : public CQvFolderHandler {
public:
    // Takes over one reference to pHandler, which Detach() gives back, and enters itself in
    // g_qaHandlers so that the automation can detach it before the monitor ends.
    CQaFolderHandler(CFolderMonitor& monitor, CHotFolderHandler* pHandler) : m_pMonitor(&monitor), m_pHandler(pHandler)
    {
        g_qaHandlers.insert(this);
    }
    ~CQaFolderHandler() override
    {
        Detach();
        g_qaHandlers.erase(this);
    }
    // The handler leaves the monitor (also when the monitor ends before the view).
    void Detach()
    {
        // A null monitor marks a handler already detached, so the destructor may call this again
        // after the automation has done so, and the reference is released once.
        if (!m_pMonitor)
            return;
        m_pMonitor->RemoveHotFolderHandler(m_pHandler);
        m_pMonitor->GetWatcher().RemoveHandlerWatches(m_pHandler);
        // Released last: the handler may end here, and the two calls above still need its pointer.
        m_pHandler->Release();
        m_pMonitor = nullptr;
    }
    void AddEntry(const CString& strTemplate, const CString& strInclude, const CString& strExclude, int bSplit,
                  int nSplitSize) override
    {
        if (!m_pMonitor)
            return;
        auto pEntry = std::make_unique<HotFolderEntry>(strTemplate, strInclude, strExclude, bSplit, nSplitSize);
        pEntry->SetFileFilter();
        // Files left from before (a run that ended mid-job) are named, printed or not.
        for (const CString& strPath : CFolderMonitor::ExistingFiles(m_pHandler->GetFolder()))
            if (pEntry->AcceptsFile(strPath))
                SERVER_LOG(u"Process: Hot folder [%s] started with the file [%s] already in it; it is printed only "
                           u"when files already there are processed.",
                           m_pHandler->GetFolder(), strPath);
        // Ownership goes to the handler and pEntry is null afterwards, so the search through the
        // existing files has to come before this.
        m_pHandler->AddEntry(std::move(pEntry));
    }
    void OnFileArrived(const CString& strPath) override
    {
        // A file reported by the view takes the same way as one the monitor finds itself. After
        // Detach() it is dropped.
        if (m_pMonitor)
            m_pHandler->On_ItemAdded(strPath);
    }
    // Null once detached, which is how the hooks below learn that the handler can no longer be
    // used.
    CHotFolderHandler* Get() const { return m_pMonitor ? m_pHandler : nullptr; }

private:
    CFolderMonitor* m_pMonitor;
    CHotFolderHandler* m_pHandler;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Opening templates

CQuorvantisDoc* CQvTemplateOpener::FindOpenDocument(const CString& strPath)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return nullptr;
    // Looks through the open documents of each document template and passes over other document
    // types. Paths are compared as text, so another spelling of the same path is not found.
    for (CDocTemplate* pTemplate : pApp->GetDocTemplates()) {
        POSITION pos = pTemplate->GetFirstDocPosition();
        while (pos)
            if (auto* pDoc = dynamic_cast<CQuorvantisDoc*>(pTemplate->GetNextDoc(pos)))
                if (pDoc->GetPathName() == strPath)
                    return pDoc;
    }
    return nullptr;
}

CQuorvantisDoc* CQvTemplateOpener::OpenTemplateFile(const CString& strPath)
{
    // A document already open is used as it stands and is not loaded again.
    if (CQuorvantisDoc* pDoc = FindOpenDocument(strPath))
        return pDoc;
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !FileExists(strPath))
        return nullptr;
    pApp->OpenDocumentFile(strPath);
    // The result is looked up by path instead of being taken from the call above, so a file that
    // failed to open, or opened as another document type, gives null.
    return FindOpenDocument(strPath);
}

void SetQvTemplateOpener(CQvTemplateOpener* pOpener) { g_pQaOpener = pOpener; }

CQvTemplateOpener& TheQvTemplateOpener()
{
    static CQvTemplateOpener opener;
    return g_pQaOpener ? *g_pQaOpener : opener;
}

// ---------------------------------------------------------------------------------------
// Requests

CString CQvPrintRequestHost::GetJournalPath() { return GetConfigFilePath(u"PrintRequestData.journal"); }

// Undoes a data switch that a broken-off run left behind, guided by the journal. It runs when the
// automation starts and before each request, so no request starts on another request's data if the
// restore succeeds. TRUE means that data was put back; a journal that can't be read is removed and
// gives FALSE.
BOOL CQvPrintRequestHost::RecoverInterruptedSwitch()
{
    QaJournal j;
    if (!QaReadJournal(j)) {
        QaRemoveJournal();
        return FALSE;
    }
    // The oldest copy made for the request holds the template's own data.
    std::vector<std::string> copies;
    // Copies that were there before the switch are left alone. With "a1" in the journal and "a1",
    // "a2", "a3" in the folder, the candidates are "a2" and "a3", and "a2" is put back. This
    // relies on the names of the copies sorting in the order they were made.
    for (const std::string& name : QaFolderNames(j.backupFolder))
        if (!j.before.count(name))
            copies.push_back(name);
    std::sort(copies.begin(), copies.end());
    BOOL bRestored = FALSE;
    std::error_code ec;
    if (!copies.empty()) {
        const std::filesystem::path from = std::filesystem::path(j.backupFolder) / copies.front();
        // The copy is made beside the data file and then renamed over it, so a copy that fails
        // half way leaves the data file as it was.
        const std::filesystem::path temp = j.dataFile + ".qvcopy~";
        std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec)
            std::filesystem::rename(temp, j.dataFile, ec);
        if (ec) {
            SERVER_LOG(u"Failing: The template's data [%s] could not be put back from [%s].",
                       CString::FromUtf8(j.dataFile), CString::FromUtf8(from.string()));
            // The journal and the copies stay, so the next call can try again.
            return FALSE;
        }
        SERVER_LOG(u"The template's data [%s] was put back from [%s].", CString::FromUtf8(j.dataFile),
                   CString::FromUtf8(from.string()));
        bRestored = TRUE;
        // Only the request's own copies go, and only after the restore has worked. The folder
        // follows when nothing else is in it.
        for (const std::string& name : copies)
            std::filesystem::remove(std::filesystem::path(j.backupFolder) / name, ec);
        if (QaFolderNames(j.backupFolder).empty())
            std::filesystem::remove(j.backupFolder, ec);
    }
    QaRemoveJournal();
    return bRestored;
}

// Does the whole request on the user-interface thread: checks, opens the template, switches to the
// request's data, prints, and switches back. The checks come first so that most refusals leave the
// template's data untouched. The return value tells the outcome; a more exact reason, where there
// is one, is left in t_strQaFailure.
int CQvPrintRequestHost::PrintWithDataHere(const CPrintItem& item, const CString& strTemplate)
{
    // The window that prints comes to the front (nothing to raise in a batch run).
    ForceForegroundWindow(AfxGetMainWnd());
    // Otherwise a request that fails without a text of its own would report the reason of an
    // earlier one.
    t_strQaFailure.Empty();
    RecoverInterruptedSwitch();
    // Lives until the return, so boxes raised while opening, switching, printing and switching
    // back are all answered without a user.
    const QaQuietBoxes quiet;
    // What would stop the exchange is found before it: each has its own reason.
    // Each path is checked again right before it is read (a link may have taken its place).
    if (!item.PathHolds(item.strDataFile))
        return resultPathMoved;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(item.strDataFile.ToUtf8(), ec))
        return resultMissing;
    if (!QaIsReadable(item.strDataFile))
        return resultUnreadable;
    if (CProcessorApp* pApp = GetProcessorApp())
        pApp->m_strRequestedTemplate = strTemplate;
    if (!item.PathHolds(strTemplate))
        return resultPathMoved;
    CQuorvantisDoc* pDoc = nullptr;
    {
        // The client's file is only read: one that is no template stays as it is.
        const CQuorvantisDoc::CClientOpen clientOpen;
        pDoc = TheQvTemplateOpener().OpenTemplateFile(strTemplate);
    }
    if (!pDoc)
        return resultTemplateNotOpen;
    CExtTabModelManager& tmpl = pDoc->GetTemplate();
    CLNVDPSource* pSource = tmpl.GetMainSource();
    // Without a main source this is empty, and the comparison with the request's file is skipped.
    const CString strOwnData = pSource ? pSource->GetDataBase().strDbPath : CString();
    if (!strOwnData.IsEmpty() && QaIsSameFile(strOwnData, item.strDataFile))
        return resultOwnData;
    const CString strTable = tmpl.GetMainTableName();

    // A file source's data is copied aside while the request's data stands in its place.
    const bool bFileSource = pSource && pSource->GetDbAutoType() == VDP_AUTO_FILE;
    if (bFileSource) {
        if (QaIsReadOnly(item.strDataFile))
            return resultUnreadable;
        // A changed copy of the source's settings: the fields of the request's file are read with
        // the template's own connection details while the source itself stays as it is.
        stcZelDBSource probe = pSource->GetDataBase();
        probe.strDbPath = item.strDataFile;
        CStringArray arHave;
        if (!pSource->GetSourceTableFields(probe, strTable, arHave))
            return resultUnreadable;
        CStringArray arNeed;
        tmpl.GetUsedFieldNames(arNeed);
        const std::vector<CString> missing = QaMissingFields(arHave, arNeed);
        if (!missing.empty()) {
            CString strList;
            for (const CString& strField : missing)
                strList += (strList.IsEmpty() ? CString() : CString(u", ")) + strField;
            SERVER_LOG(u"Failing: Print request: the data file [%s] lacks the fields [%s].", item.strDataFile, strList);
            t_strQaFailure = u"the data lacks the fields [" + strList + u"]";
            return resultWrongFields;
        }
    }
    QaJournal journal;
    if (bFileSource) {
        // The journal is on disk before the data is switched, so a run that ends at any later
        // point can be undone. If it can't be written, nothing is switched. The names in the
        // folder are taken now because they tell older copies from the ones the switch makes.
        journal.dataFile = strOwnData.ToUtf8();
        journal.backupFolder = (GetFolderFromPath(strOwnData) + u"_pppPellarion/").ToUtf8();
        journal.before = QaFolderNames(journal.backupFolder);
        if (!QaWriteJournal(journal))
            return resultSwitchFailed;
    }
    if (!item.PathHolds(item.strDataFile))
        return resultPathMoved;
    // Stays set over both switches and the printing; there is no return between here and the line
    // that clears it.
    pDoc->m_bRequestDataSwitched = 1;
    // The switch may change this path. It is passed on to the switch back, and a value that
    // differs from the request's file shows that a failed switch had already begun.
    CString strWork = item.strDataFile;
    const CString strName = pDoc->SwitchDataTable(1, strWork, strTable);
    int nResult = resultPrinted;
    CLNVDPSource* pSwitched = tmpl.GetMainSource();
    // An empty name means that the switch failed. A switch that worked but gave no records is
    // reported separately, and nothing is printed.
    if (strName.IsEmpty()) {
        nResult = resultSwitchFailed;
    } else if (pSwitched && pSwitched->GetRecordCount() == 0) {
        nResult = resultNoRecords;
    } else {
        auto* pView = dynamic_cast<CQuorvantisView*>(pDoc->GetActivePrintView());
        if (!pView) {
            nResult = resultPrintFailed;
        } else {
            // PrintRecordsInBatches returns nothing, so a failed job is recognised by this count
            // having changed afterwards.
            const int nFailedBefore = AfxGetFailedPrintJobCount();
            // Noted only when the data and the view are ready, so a request refused earlier is
            // never marked as printing.
            item.NotePrintingStarts();
            pView->PrintRecordsInBatches(item.nSplitPrint, item.nRecordsPerBatch, strName);
            if (AfxGetFailedPrintJobCount() != nFailedBefore) {
                nResult = resultPrintFailed;
                t_strQaFailure = AfxGetLastPrintJobError();
            }
            // A job refused before it started (a question answered No, an error shown) printed
            // nothing either.
            if (!g_strQaBoxFailure.IsEmpty()) {
                // The text was collected since the quiet boxes began, so a question answered No
                // while the template opened also makes the request fail. The print job's own
                // error, if there is one, is kept as the reason.
                nResult = resultPrintFailed;
                if (t_strQaFailure.IsEmpty())
                    t_strQaFailure = g_strQaBoxFailure;
            }
        }
    }
    // Back to the template's own data (also after a switch that failed half way).
    if (!strName.IsEmpty() || strWork != item.strDataFile)
        pDoc->SwitchDataTable(0, strWork, strTable);
    pDoc->m_bRequestDataSwitched = 0;
    // Once the backup folder is gone nothing is left to restore. If it still exists, through older
    // copies or an incomplete switch back, the journal stays and the next
    // RecoverInterruptedSwitch() settles it.
    if (bFileSource && !PathExists(CString::FromUtf8(journal.backupFolder)))
        QaRemoveJournal();
    return nResult;
}

// Callable from any thread. A worker hands the request to the user-interface thread and waits for
// the result or for Abandon(); it gets resultStopped if it gave up first.
int CQvPrintRequestHost::PrintWithData(const CPrintItem& item, const CString& strTemplate)
{
    // Queueing here and then waiting would block the very loop that has to run the work.
    if (QaOnUiThread())
        return PrintWithDataHere(item, strTemplate);
    // Shared, because the waiting thread may return before the queued work runs. The work also
    // holds its own copies of the item and the path for the same reason.
    auto call = std::make_shared<QaCall>();
    {
        std::lock_guard<std::mutex> guard(g_qaLock);
        if (g_bQaAbandon)
            return resultStopped;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [call, item, strTemplate] {
            {
                std::lock_guard<std::mutex> guard(g_qaLock);
                // Skips only work that has not begun. A request already printing runs to its end,
                // and its result is then read by nobody.
                if (call->bAbandoned)
                    return;
            }
            const int nResult = PrintWithDataHere(item, strTemplate);
            {
                std::lock_guard<std::mutex> guard(g_qaLock);
                call->nResult = nResult;
                // Takes the text out of this thread's variable, so it can't turn up again with a
                // later request.
                call->strReason = std::exchange(t_strQaFailure, CString());
                call->bDone = true;
            }
            // Wakes all waiters, since requests of several threads share one condition; each
            // checks its own call.
            g_qaWake.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(g_qaLock);
    g_qaWake.wait(lock, [&] { return call->bDone || g_bQaAbandon; });
    // A finished result counts even if Abandon() came at the same time. Marking the call under the
    // lock settles whether the queued work may still start.
    if (!call->bDone) {
        call->bAbandoned = true;
        return resultStopped;
    }
    // Moved into the calling thread's variable, so TakeFailureReason() has to be called on the
    // thread that asked for the print.
    t_strQaFailure = call->strReason;
    return call->nResult;
}

// The text can be taken once; a second call gets an empty string.
CString CQvPrintRequestHost::TakeFailureReason() { return std::exchange(t_strQaFailure, CString()); }

// Releases the waiting threads and makes new requests from workers return resultStopped until
// Resume(). The flag is set under the lock so that a thread about to wait can't miss the wake-up.
void CQvPrintRequestHost::Abandon()
{
    {
        std::lock_guard<std::mutex> guard(g_qaLock);
        g_bQaAbandon = true;
    }
    g_qaWake.notify_all();
}

void CQvPrintRequestHost::Resume()
{
    std::lock_guard<std::mutex> guard(g_qaLock);
    g_bQaAbandon = false;
}

// ---------------------------------------------------------------------------------------
// View hooks

CQvAutomationHooks::CQvAutomationHooks(CFolderMonitor& monitor, CQuorvantisViewHooks* pNext)
    : CQuorvantisViewHookLayer(pNext), m_monitor(monitor)
{
}

BOOL CQvAutomationHooks::EditAutoPrintOptions(CQvAutoPrintOptions& options)
{
    CAutoPrintOptionsDlg dlg(AfxGetMainWnd());
    dlg.m_strFolder = options.strFolder;
    dlg.m_strInclude = options.strInclude;
    dlg.m_strExclude = options.strExclude;
    dlg.m_bProcessExisting = options.bProcessExisting;
    // On Cancel the caller's options stay unchanged; they are filled only after OK.
    if (dlg.DoModal() != IDOK)
        return FALSE;
    options.strFolder = dlg.m_strFolder;
    options.strInclude = dlg.m_strInclude;
    options.strExclude = dlg.m_strExclude;
    options.bProcessExisting = dlg.m_bProcessExisting;
    options.bSplit = dlg.m_bSplit;
    options.nSplitSize = dlg.m_nSplitSize;
    return TRUE;
}

CQvFolderHandler* CQvAutomationHooks::CreateFolderHandler(const CString& strWatched, const CString& strArchive,
                                                         const CString& strError)
{
    // The caller owns the adapter and, through it, the reference to the new hot-folder handler.
    return new CQaFolderHandler(m_monitor, m_monitor.CreateHotFolderHandler(strWatched, strArchive, strError));
}

int CQvAutomationHooks::AddWatch(const CString& strFolder, CQvFolderHandler* pHandler)
{
    auto* pOwn = dynamic_cast<CQaFolderHandler*>(pHandler);
    // A handler of another class, or one already detached, gives -1, the same answer as the
    // default hook's: not watching.
    return pOwn && pOwn->Get() ? static_cast<int>(m_monitor.WatchFolder(strFolder, pOwn->Get())) : -1;
}

BOOL CQvAutomationHooks::IsWatching(const CString& strFolder) { return m_monitor.GetWatcher().IsWatching(strFolder); }

void CQvAutomationHooks::RemoveWatch(const CString& strFolder) { m_monitor.GetWatcher().RemoveWatch(strFolder); }

void CQvAutomationHooks::AddFolderHandler(CQvFolderHandler* pHandler)
{
    if (auto* pOwn = dynamic_cast<CQaFolderHandler*>(pHandler); pOwn && pOwn->Get()) {
        pOwn->Get()->AddRef();  // the monitor's list holds one
        m_monitor.AddHotFolderHandler(pOwn->Get());
    }
}

void CQvAutomationHooks::RemoveFolderHandler(CQvFolderHandler* pHandler)
{
    if (auto* pOwn = dynamic_cast<CQaFolderHandler*>(pHandler); pOwn && pOwn->Get())
        m_monitor.RemoveHotFolderHandler(pOwn->Get());
}

// ---------------------------------------------------------------------------------------
// The automation objects

CQvAutomation::CQvAutomation()
{
    // Clears the stop left by an earlier automation object. Data left switched by a broken-off run
    // is put back before the host is set, so no request can come in between.
    CQvPrintRequestHost::Resume();
    CQvPrintRequestHost::RecoverInterruptedSwitch();
    SetPrintRequestHost(&m_host);
    // The callback holds this object's address, so the monitor must not outlive it.
    m_pMonitor = std::make_unique<CFolderMonitor>([this](const PrintRequest& r) { return QueuePrintRequest(r); });
    // Needs the monitor made above, and keeps the hooks installed so far as the next layer for
    // calls it does not handle.
    m_pHooks = std::make_unique<CQvAutomationHooks>(*m_pMonitor, &TheQuorvantisViewHooks());
    SetQuorvantisViewHooks(m_pHooks.get());
    // The worker must not wait for a user-interface thread that no longer runs its loop.
    if (QCoreApplication* pApp = QCoreApplication::instance())
        QObject::connect(pApp, &QCoreApplication::aboutToQuit, [] { CQvPrintRequestHost::Abandon(); });
}

CQvAutomation::~CQvAutomation()
{
    // Comes first, so that a worker waiting for the user-interface thread, perhaps this one, is
    // let go before the objects below end.
    CQvPrintRequestHost::Abandon();
    // Only the installed layer is taken off; a hook set installed since then stays in place.
    if (&TheQuorvantisViewHooks() == m_pHooks.get()) {
        SetQuorvantisViewHooks(m_pHooks->GetNext());
    }
    // The views may keep their handlers beyond this point. Detaching them while the monitor still
    // exists clears their pointers to it, and their later calls do nothing. Detach() leaves the
    // entries in g_qaHandlers; each handler's destructor removes its own.
    for (CQaFolderHandler* pHandler : std::vector<CQaFolderHandler*>(g_qaHandlers.begin(), g_qaHandlers.end()))
        pHandler->Detach();
    // Ends before the link, because the monitor's callback queues its requests through it.
    m_pMonitor.reset();
    m_pOwnLink.reset();
    SetPrintRequestHost(nullptr);
}

CPrintServerLink& CQvAutomation::GetServerLink()
{
    // A link set from outside has precedence. Otherwise one is made at the first call and kept for
    // the life of this object.
    if (m_pLink)
        return *m_pLink;
    if (!m_pOwnLink)
        m_pOwnLink = std::make_unique<CPrintServerLink>();
    return *m_pOwnLink;
}

// A hot folder's file must be no link when it is read; the paths stay as the user gave them.
int CQvAutomation::QueuePrintRequest(const PrintRequest& request)
{
    return GetServerLink().QueuePrintRequest(request, CPrintItem::pathsNoLinks);
}

// A second call returns the existing object and does not load the tasks again.
CQvAutomation* InstallQvAutomation()
{
    if (!g_pQaAutomation) {
        g_pQaAutomation = new CQvAutomation;
        // Loaded only after the pointer is set, so code reached from the loading already finds the
        // object through GetQvAutomation().
        g_pQaAutomation->GetMonitor().LoadTaskFile();
    }
    return g_pQaAutomation;
}

void RemoveQvAutomation()
{
    if (g_pQaAutomation) {
        // The queues stop before the tasks are saved, and both need the monitor, so they come
        // before the delete. Without an installed object the whole function does nothing.
        g_pQaAutomation->GetMonitor().StopAllQueues();
        g_pQaAutomation->GetMonitor().SaveTaskFile();
    }
    delete g_pQaAutomation;
    g_pQaAutomation = nullptr;
}

// Null before InstallQvAutomation() and after RemoveQvAutomation(), so callers have to check it.
CQvAutomation* GetQvAutomation() { return g_pQaAutomation; }
