#pragma once
// Import tasks received by the command server: the check-sheet import run without a person for
// one data file, its reports to the client that sent it, and the worker that runs the tasks one
// at a time and moves each data file into its done or failed folder.
#include "checksheetimport.h"
#include "datetime.h"
#include "recursivelock.h"
#include "workqueue.h"

#include <condition_variable>
#include <functional>
#include <mutex>

class PrintRequest;

// The process-wide name under which reports go out ("Dremvo Task" until a task is prepared).
CString GetCurrentTaskName();
void SetCurrentTaskName(const CString& strName);
// Taken by whichever import runs: the data library has one current database per process. A
// task waits for it; the dialog only tries, and its import thread leaves it.
class CImportGate {
public:
    void Enter();
    bool TryEnter();
    void Leave();
    bool IsBusy();

private:
    std::mutex m_mutex;
    std::condition_variable m_free;
    bool m_bBusy = false;
};
CImportGate& CheckSheetImportGate();

// What a task reports to its client; the main frame sends it through the command server.
class CImportTaskReporter {
public:
    virtual BOOL SendTaskBegin(int nClientId, const CString& strTask, const CString& strDataFile, int nCount) = 0;
    virtual BOOL SendRunningInfo(int nClientId, const CString& strTask, const CString& strText, int nStatus,
                                 int nSubStatus, int nDone, int nTotal) = 0;
    // Kind 4 with (2, 3).
    BOOL SendTaskProgress(int nClientId, const CString& strTask, const CString& strText, int nDone, int nTotal)
    {
        return SendRunningInfo(nClientId, strTask, strText, 2, 3, nDone, nTotal);
    }
    // Kind 4 with (3, 2), counts 0.
    BOOL SendTaskFailure(int nClientId, const CString& strTask, const CString& strText)
    {
        return SendRunningInfo(nClientId, strTask, strText, 3, 2, 0, 0);
    }

protected:
    ~CImportTaskReporter() = default;
};

struct ImportTask {
    int nClientId = 0;
    CString strTaskName;
    CString strDataFile;
    CString strDoneFolder;
    CString strFailedFolder;

    static ImportTask FromRequest(int nClientId, const PrintRequest& request);
};

class CCheckSheetImportTask {
public:
    explicit CCheckSheetImportTask(CImportTaskReporter* pReporter);

    // Makes the task name current, derives the check-sheet and database paths beside the data
    // file and moves an older database to the "_old.mdb" name. FALSE with the message when the
    // import cannot run (nothing is then moved or deleted).
    BOOL PrepareTask(int nTaskId, const CString& strTaskName, const CString& strDataFile, CString& strMessage);
    // Runs the import into a new database, reporting to the task's client. FALSE with the message.
    BOOL RunImport(CString& strMessage);

    // The database path of a data file: a final ".xml" becomes ".mdb" (or the given ending);
    // empty for a name that does not end in ".xml".
    static CString DatabasePathOf(const CString& strDataFile, LPCTSTR lpszEnding = u".mdb");
    // The step of the progress reports for a count of customers.
    static int ReportStep(int nCount);

    const CString& GetCheckSheetPath() const { return m_strCheckSheet; }
    const CString& GetDatabasePath() const { return m_strDatabase; }
    CheckSheetImport& GetEngine() { return m_engine; }

private:
    // The engine's questions take Yes; their text goes to the client and the log.
    int AnswerQuestion(const CString& strQuestion);

    CImportTaskReporter* m_pReporter;
    int m_nTaskId = 0;
    CRecursiveLock m_lock;
    CString m_strDataFile;
    CString m_strCheckSheet;
    CString m_strDatabase;
    CheckSheetImport m_engine;
};

class CImportTaskWorker : public CWorkQueueThread {
public:
    enum { kindTask = 1, kindQuit = 4 };

    // Data files, done and failed folders must lie under the root (canonical paths).
    CImportTaskWorker(CImportTaskReporter* pReporter, const CString& strImportRoot);
    ~CImportTaskWorker() override;

    // Queues the task (type 1; taken over).
    void QueueTask(ImportTask* pTask);
    // Queues the quit item and waits for the thread.
    void End();
    // The time stamp of moved files (the local time when unset).
    void SetClock(std::function<COleDateTime()> clock) { m_clock = std::move(clock); }

    // Runs one task: prepare, import, move the data file. Always 100.
    int RunImportTask(ImportTask& task);

    // The canonical path when it lies under the root (the last part may be missing); else empty.
    static CString ResolveUnderRoot(const CString& strRoot, const CString& strPath);

protected:
    int ProcessItem(int nKind, int nValue1, void* pValue2, int nValue3) override;

private:
    CImportTaskReporter* m_pReporter;
    CString m_strImportRoot;
    CCheckSheetImportTask m_task;
    std::function<COleDateTime()> m_clock;
    bool m_bEnded = false;
};
