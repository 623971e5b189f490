/*
 * Runs check-sheet imports as queued tasks on a worker thread and reports their outcome to the
 * client. RunImportTask resolves the client's three paths under the import root, lets PrepareTask
 * derive the file paths and set an older database aside, lets RunImport fill a new database, and
 * then moves the data file to the done or failed folder. PrepareTask must succeed before
 * RunImport, which reads the paths it stored. Imports pass through a process-wide gate, and the
 * current task name, also process-wide, has a mutex of its own.
 */
#include "importtask.h"

#include "netmessage.h"
#include "programfolders.h"
#include "serverlog.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"
#include "connecter/fodbapi.h"
#include "winapp.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::mutex g_taskNameMutex;
CString g_strTaskName = u"Dremvo Task";

constexpr const char16_t* kItMsgFileMissing = u"Can't Find the File Name:[%s].";
constexpr const char16_t* kItMsgTaskAdded = u"New Task has been added. Task[%s]-Data[%s].";
constexpr const char16_t* kItMsgOpenFailed = u"Open File Failed. File Name:[%s].";
constexpr const char16_t* kItMsgNoData = u"No Data In the File. File Name[%s].";
constexpr const char16_t* kItMsgCreateFailed = u"Create database field.";

// The format must hold exactly one %s. kItMsgTaskAdded has two, so RunImportTask formats it
// directly.
CString ItFormat(const char16_t* pszFormat, const CString& strValue)
{
    CString s;
    s.Format(pszFormat, strValue.GetString());
    return s;
}

// The path is built from UTF-8 bytes and ItText reads them back as UTF-8, so both rely on a
// platform whose native narrow paths are UTF-8.
fs::path ItPath(const CString& strPath)
{
    return fs::path(strPath.ToUtf8());
}

CString ItText(const fs::path& path)
{
    return CString::FromUtf8(path.string());
}

bool ItExists(const CString& strPath)
{
    // With the error code overload a path that cannot be examined counts as missing instead of
    // throwing.
    std::error_code ec;
    return !strPath.IsEmpty() && fs::exists(ItPath(strPath), ec);
}

// A path as the client wrote it: '\' separates as '/' does.
CString ItSlashes(const CString& strPath)
{
    CString s(strPath);
    s.Replace(u"\\", u"/");
    return s;
}

}  // namespace

// Returns by value, so the caller holds no reference to the shared string after the lock is
// released.
CString GetCurrentTaskName()
{
    std::lock_guard<std::mutex> lock(g_taskNameMutex);
    return g_strTaskName;
}

void SetCurrentTaskName(const CString& strName)
{
    std::lock_guard<std::mutex> lock(g_taskNameMutex);
    g_strTaskName = strName;
}

// The predicate is tested again after each wake-up, so a spurious one does not let two imports in.
// The gate does not know its holder: a thread that enters twice waits for itself, but another
// thread may call Leave, which a plain mutex would not allow.
void CImportGate::Enter()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_free.wait(lock, [this] { return !m_bBusy; });
    m_bBusy = true;
}

bool CImportGate::TryEnter()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bBusy)
        return false;
    m_bBusy = true;
    return true;
}

void CImportGate::Leave()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bBusy = false;
    }
    // Notifying after the lock is released lets the woken thread take the mutex at once.
    m_free.notify_one();
}

// The answer may be out of date as soon as it is returned. Code that wants to start an import must
// claim the gate with TryEnter.
bool CImportGate::IsBusy()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bBusy;
}

CImportGate& CheckSheetImportGate()
{
    static CImportGate gate;
    return gate;
}

// The request's template field carries the task name, its archive folder becomes the done folder
// and its error folder the failed folder.
ImportTask ImportTask::FromRequest(int nClientId, const PrintRequest& request)
{
    ImportTask task;
    task.nClientId = nClientId;
    task.strTaskName = request.m_strTemplate;
    task.strDataFile = request.m_strDataFile;
    task.strDoneFolder = request.m_strArchiveFolder;
    task.strFailedFolder = request.m_strErrorFolder;
    return task;
}

// ---------------------------------------------------------------------------------------
// The task

CCheckSheetImportTask::CCheckSheetImportTask(CImportTaskReporter* pReporter) : m_pReporter(pReporter)
{
    // The callback keeps this pointer, so the task object must stay at its address for as long as
    // the engine may ask.
    m_engine.m_fnAsk = [this](const CString& strQuestion) { return AnswerQuestion(strQuestion); };
}

int CCheckSheetImportTask::AnswerQuestion(const CString& strQuestion)
{
    // Nobody waits at a task: the question is answered Yes (skip and go on) and told.
    SERVER_LOG(u"Process: Import question answered Yes.[%s]", strQuestion.GetString());
    if (m_pReporter)
        m_pReporter->SendTaskProgress(m_nTaskId, GetCurrentTaskName(), strQuestion, 0, 0);
    return IDYES;
}

// "/in/a.xml" gives "/in/a.mdb", or "/in/a_old.mdb" with the ending "_old.mdb". The ending
// replaces the four characters of ".xml", matched in any case.
CString CCheckSheetImportTask::DatabasePathOf(const CString& strDataFile, LPCTSTR lpszEnding)
{
    if (strDataFile.GetLength() < 4 || strDataFile.Right(4).CompareNoCase(u".xml") != 0)
        return CString();
    return strDataFile.Left(strDataFile.GetLength() - 4) + lpszEnding;
}

int CCheckSheetImportTask::ReportStep(int nCount)
{
    if (nCount <= 10)
        return 3;
    if (nCount <= 50)
        return 4;
    if (nCount <= 100)
        return 10;
    if (nCount <= 1000)
        return 20;
    if (nCount <= 10000)
        return 100;
    return 200;
}

BOOL CCheckSheetImportTask::PrepareTask(int nTaskId, const CString& strTaskName, const CString& strDataFile,
                                        CString& strMessage)
{
    SetCurrentTaskName(strTaskName);
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    m_nTaskId = nTaskId;
    m_strDataFile = strDataFile;
    m_strCheckSheet = CString();
    m_strDatabase = CString();
    if (!ItExists(m_strDataFile) || fs::is_directory(ItPath(m_strDataFile))) {
        strMessage = ItFormat(kItMsgFileMissing, m_strDataFile);
        return FALSE;
    }
    // Only a final ".xml" names the database; another data file would share its name.
    const CString strDatabase = DatabasePathOf(m_strDataFile);
    if (strDatabase.IsEmpty()) {
        strMessage = ItFormat(u"Refused: the data file is not an .xml file:[%s].", m_strDataFile);
        return FALSE;
    }
    m_strCheckSheet = GetFolderFromPath(m_strDataFile) + u"checksheet.xml";
    if (!ItExists(m_strCheckSheet)) {
        strMessage = ItFormat(kItMsgFileMissing, m_strCheckSheet);
        return FALSE;
    }
    // Stored only after the checks above, so GetDatabasePath is empty when one of them refuses the
    // task.
    m_strDatabase = strDatabase;
    std::error_code ec;
    // Only one older generation is kept: an earlier "_old.mdb" is removed to make room for the
    // rename. Errors are not read here; the test below decides by whether the database name is now
    // free.
    if (ItExists(m_strDatabase)) {
        const fs::path old = ItPath(DatabasePathOf(m_strDataFile, u"_old.mdb"));
        fs::remove(old, ec);
        fs::rename(ItPath(m_strDatabase), old, ec);
    }
    if (!m_strDatabase.IsEmpty() && !ItExists(m_strDatabase))
        return TRUE;
    strMessage = ItFormat(kItMsgFileMissing, m_strDatabase);
    return FALSE;
}

BOOL CCheckSheetImportTask::RunImport(CString& strMessage)
{
    // Waits here while another import runs. The local object's destructor opens the gate again on
    // every return below; a missed Leave would block all later imports.
    CheckSheetImportGate().Enter();
    struct GateLeaver {
        ~GateLeaver() { CheckSheetImportGate().Leave(); }
    } leaver;
    const CString strTask = GetCurrentTaskName();
    m_engine.ClearMaps();
    CNQXml data;
    // Both XML files are loaded before CreateAccessDB, so an unreadable or empty data file leaves
    // no new database behind.
    if (!data.Load(m_strDataFile)) {
        strMessage = ItFormat(kItMsgOpenFailed, m_strDataFile);
        return FALSE;
    }
    CNQXmlNode customers = data.SelectNodes(u"caca/checksheets/checksheet");
    const int nCount = customers.GetNodeCount();
    if (nCount < 1) {
        strMessage = ItFormat(kItMsgNoData, m_strDataFile);
        return FALSE;
    }
    CNQXml sheet;
    if (!sheet.Load(m_strCheckSheet)) {
        strMessage = ItFormat(kItMsgOpenFailed, m_strCheckSheet);
        return FALSE;
    }
    m_engine.m_bStop = false;
    if (!CFoDbApi::CreateAccessDB(m_strDatabase)) {
        strMessage = kItMsgCreateFailed;
        return FALSE;
    }
    stcZelDBSource source;
    source.strDbPath = m_strDatabase;
    source.nSourceKind = 4;
    source.nHeader = 1;
    source.nSeparator = 4;
    source.nCodePage = -1;
    if (!OpenDataBase(source, CString())) {
        strMessage = ItFormat(kItMsgOpenFailed, m_strDatabase);
        return FALSE;
    }
    if (!m_engine.CreateTables(sheet.SelectSingleNode(u"caca/checksheets/checksheet"))) {
        // From here on the database is open, so this early return has to close it, unlike the ones
        // above.
        CloseDataBase();
        strMessage = u"失败: 分析格式文件，建立数据库中的表格等相关信息...";
        return FALSE;
    }
    m_pReporter->SendTaskProgress(m_nTaskId, strTask, u"提示: 开始数据导入...", 0, 0);
    m_pReporter->SendTaskBegin(m_nTaskId, strTask, m_strDataFile, nCount);
    const int nStep = ReportStep(nCount);
    int nImported = 0;
    int nFailed = 0;
    for (int i = 0; i < nCount && !m_engine.m_bStop; ++i) {
        // -1 ends the loop, 0 counts the record as failed, and any other value counts it as
        // imported.
        const int r = m_engine.ReadRecord(customers.GetItemNode(i));
        if (r == -1)
            break;
        if (r != 0)
            ++nImported;
        else
            ++nFailed;
        // Reports at multiples of the step and at the last record, but not at the very first. For
        // 100 records ReportStep gives 10, so reports come at i = 10, 20 and so on to 90, then at
        // 99. The one at i = 10 shows 11 records and 11.0000%.
        if (i + 1 == nCount || (i != 0 && i % nStep == 0)) {
            CString strText;
            strText.Format(u"提示: 已经导入[%d]条数据, 百分比为[%.4f%%], 成功[%d]失败[%d]...", i + 1,
                           (i + 1) * 100.0 / nCount, nImported, nFailed);
            m_pReporter->SendTaskProgress(m_nTaskId, strTask, strText, i, i);
        }
    }
    m_pReporter->SendTaskProgress(m_nTaskId, strTask, u"成功: 完成数据导入...", 0, 0);
    m_engine.ClearMaps();
    CloseDataBase();
    strMessage.Format(u"成功: 任务完成--已经将数据文件[%s]中的数据导入[%s]中...", m_strDataFile.GetString(),
                      m_strDatabase.GetString());
    m_pReporter->SendRunningInfo(m_nTaskId, strTask, strMessage, 3, 3, 0, 0);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// The worker

CImportTaskWorker::CImportTaskWorker(CImportTaskReporter* pReporter, const CString& strImportRoot)
    : m_pReporter(pReporter), m_strImportRoot(strImportRoot), m_task(pReporter)
{
}

CImportTaskWorker::~CImportTaskWorker()
{
    // The thread must be finished before m_task and m_clock are destroyed, because ProcessItem
    // uses them.
    End();
}

// The task travels as a plain pointer in pValue2; ProcessItem takes it back into a unique_ptr and
// deletes it after the run.
void CImportTaskWorker::QueueTask(ImportTask* pTask)
{
    auto* pItem = new WorkQueueItem;
    pItem->nKind = kindTask;
    pItem->pValue2 = pTask;
    AddItem(pItem);
}

void CImportTaskWorker::End()
{
    // Makes a second call harmless, such as the destructor's after an explicit End, and avoids
    // waiting for a thread that was never started.
    if (m_bEnded || !IsStarted())
        return;
    m_bEnded = true;
    auto* pItem = new WorkQueueItem;
    pItem->nKind = kindQuit;
    AddItem(pItem);
    WaitForExit();
}

int CImportTaskWorker::ProcessItem(int nKind, int, void* pValue2, int)
{
    // Ownership is taken before the kind is looked at, so pValue2 of any item must be null or an
    // ImportTask made with new. The quit item leaves it unset and gets 0 instead of kContinue.
    std::unique_ptr<ImportTask> pTask(static_cast<ImportTask*>(pValue2));
    if (nKind == kindTask)
        return pTask ? RunImportTask(*pTask) : kContinue;
    return 0;
}

// Compares canonical paths, so symbolic links and ".." are resolved before the test. Any error, an
// empty argument or a relative path gives an empty result, which the caller treats as a refusal.
CString CImportTaskWorker::ResolveUnderRoot(const CString& strRoot, const CString& strPath)
{
    std::error_code ec;
    if (strRoot.IsEmpty() || strPath.IsEmpty())
        return CString();
    const fs::path root = fs::canonical(ItPath(ItSlashes(strRoot)), ec);
    if (ec)
        return CString();
    fs::path path = ItPath(ItSlashes(strPath));
    while (path.has_relative_path() && !path.has_filename())
        path = path.parent_path();  // a trailing separator
    if (!path.is_absolute())
        return CString();
    fs::path resolved;
    // symlink_status does not follow the link, so a dangling link counts as existing and then
    // fails in canonical, rather than passing as a name still to be created.
    if (fs::exists(fs::symlink_status(path, ec))) {
        resolved = fs::canonical(path, ec);
    } else {
        const fs::path name = path.filename();
        // A missing last part is appended without being resolved, so ".." here could climb out of
        // the checked parent.
        if (name == "." || name == "..")
            return CString();
        resolved = fs::canonical(path.parent_path(), ec) / name;
    }
    if (ec)
        return CString();
    const std::string r = root.string();
    const std::string p = resolved.string();
    // The character after the prefix must be a separator: with the root "/data/in",
    // "/data/in/a.xml" passes but "/data/in2/a.xml" does not. The root "/" already ends in one and
    // is exempt.
    if (p != r && (p.size() <= r.size() || p.compare(0, r.size(), r) != 0 || (r != "/" && p[r.size()] != '/')))
        return CString();
    return ItText(resolved);
}

int CImportTaskWorker::RunImportTask(ImportTask& task)
{
    // Paths from the client are used only under the import root.
    const CString strDataFile = ResolveUnderRoot(m_strImportRoot, task.strDataFile);
    const CString strDone = ResolveUnderRoot(m_strImportRoot, task.strDoneFolder);
    const CString strFailed = ResolveUnderRoot(m_strImportRoot, task.strFailedFolder);
    if (strDataFile.IsEmpty() || strDone.IsEmpty() || strFailed.IsEmpty()) {
        // PrepareTask normally sets the name, but a refused path never gets that far.
        SetCurrentTaskName(task.strTaskName);
        const CString& strBad = strDataFile.IsEmpty() ? task.strDataFile
                                : strDone.IsEmpty()   ? task.strDoneFolder
                                                      : task.strFailedFolder;
        CString strMessage = ItFormat(u"Refused: the path is not under the import folder:[%s].", strBad);
        SERVER_LOG(u"Failing: %s", strMessage.GetString());
        m_pReporter->SendTaskFailure(task.nClientId, task.strTaskName, strMessage);
        return kContinue;
    }
    CString strMessage;
    if (!m_task.PrepareTask(task.nClientId, task.strTaskName, strDataFile, strMessage)) {
        SERVER_LOG(u"Failing: %s", strMessage.GetString());
        m_pReporter->SendTaskFailure(task.nClientId, task.strTaskName, strMessage);
        // A refused or unprepared task leaves its data file where it is; only a task that reached
        // RunImport has it moved.
        return kContinue;
    }
    strMessage.Format(kItMsgTaskAdded, task.strTaskName.GetString(), strDataFile.GetString());
    m_pReporter->SendTaskProgress(task.nClientId, task.strTaskName, strMessage, 0, 0);
    CString strTarget = strDone;
    if (!m_task.RunImport(strMessage)) {
        SERVER_LOG(u"Failing: %s", strMessage.GetString());
        m_pReporter->SendTaskFailure(task.nClientId, task.strTaskName, strMessage);
        strTarget = strFailed;
    }
    // The data file goes into the target folder under its name with the time stamp.
    const COleDateTime when = m_clock ? m_clock() : COleDateTime::GetCurrentTime();
    const fs::path target = ItPath(strTarget) / ItPath(InsertTimeStamp(GetFileNameFromPath(strDataFile), when));
    std::error_code ec;
    // One level is enough, because ResolveUnderRoot accepts a path only if its parent exists.
    fs::create_directory(ItPath(strTarget), ec);
    if (ItExists(strDataFile) && target != ItPath(strDataFile)) {
        fs::rename(ItPath(strDataFile), target, ec);
        if (ec) {
            // A rename cannot cross file systems, so the file is copied and the source removed
            // only once the copy has succeeded. If either step fails, the error is logged below
            // and the worker goes on to the next task.
            ec.clear();
            if (fs::copy_file(ItPath(strDataFile), target, fs::copy_options::overwrite_existing, ec))
                fs::remove(ItPath(strDataFile), ec);
        }
        if (ec)
            SERVER_LOG(u"Failing: The data file could not be moved.[%s]", strDataFile.GetString());
    }
    return kContinue;
}
