#pragma once
// The scheduler's monitored-folder queues and their tasks, and the task file
// "WorkFlowTask.xml" of the configuration folder that keeps them.
#include "cstring.h"
#include "datetime.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNQXml;
class CSchedulerQueue;
class DirectoryChangeFilter;

class CSchedulerTask {
public:
    CSchedulerTask();
    ~CSchedulerTask();
    CSchedulerTask(const CSchedulerTask& other);
    CSchedulerTask& operator=(const CSchedulerTask& other);

    // The task belongs to the queue; in an active queue it becomes active with a filter made
    // from its triggers, else it is stopped and its filter stays.
    void AttachToQueue(CSchedulerQueue* pQueue);
    // The name after the path's last separator is included and not excluded (only a task with
    // a filter accepts).
    BOOL AcceptsFile(const CString& strPath) const;
    // "Active" or "Stoped".
    CString GetStatusText() const;
    CSchedulerQueue* GetQueue() const { return m_pQueue; }
    const DirectoryChangeFilter* GetFilter() const { return m_pFilter.get(); }

    int m_nType = 0;
    int m_nState = 0;
    CString m_strName;
    BOOL m_bDisabled = FALSE;
    CString m_strComment;
    CString m_strClient;
    CString m_strTaskFile;
    CString m_strArgument;
    CString m_strIncludeTrigger;
    CString m_strExcludeTrigger;
    int m_nPriority = 1;
    COleDateTime m_date;
    std::int64_t m_nTime = 0;
    COleDateTime m_endDate;
    int m_nFrequency = 0;
    int m_nSplitUsed = 0;
    int m_nSplitSize = 1000;

private:
    std::unique_ptr<DirectoryChangeFilter> m_pFilter;
    CSchedulerQueue* m_pQueue = nullptr;
};

class CSchedulerQueue {
public:
    CSchedulerQueue();
    ~CSchedulerQueue();
    CSchedulerQueue(const CSchedulerQueue&) = delete;
    CSchedulerQueue& operator=(const CSchedulerQueue&) = delete;

    // Takes the task and attaches it.
    CSchedulerTask* AddTask(std::unique_ptr<CSchedulerTask> pTask);
    // Every task attached again (after a change of state).
    void AttachTasks();
    // The state for the queue and all its tasks.
    void SetState(int nState);

    int m_nState = 0;
    CString m_strQueueName;
    CString m_strMonitorFolder;
    BOOL m_bAllOldFile = FALSE;
    CString m_strTemplateFolder;
    CString m_strArchiveFolder;
    CString m_strErrorFolder;
    CString m_strComment;
    std::vector<std::unique_ptr<CSchedulerTask>> m_tasks;
};

using CSchedulerQueueList = std::vector<std::unique_ptr<CSchedulerQueue>>;

// Appends every queue of "Scheduler/Queues/Queue" and its tasks, in document order; TRUE.
BOOL LoadSchedulerQueues(CNQXml& xml, CSchedulerQueueList& queues);
// Writes the queues below the current element (the root); the list stays as it is, so a close
// that is cancelled afterwards keeps the queues.
BOOL SaveSchedulerQueues(CNQXml& xml, const CSchedulerQueueList& queues);

// The task file's path in the configuration folder.
CString GetSchedulerTaskFilePath();
// A missing or malformed file gives no queues and FALSE.
BOOL LoadSchedulerTaskFile(const CString& strPath, CSchedulerQueueList& queues);
// The file written whole (replacing the old one); FALSE when it could not be written.
BOOL SaveSchedulerTaskFile(const CString& strPath, const CSchedulerQueueList& queues);

// Task dates are written as ISO 8601 ("2026-12-17T15:20:00"); the regional form still reads.
CString FormatSchedulerDate(const COleDateTime& date);
COleDateTime ParseSchedulerDate(const CString& strText);
