/*
 * Turns scheduler queues and their tasks into an XML document and back, and keeps each task's run
 * state and file-name filter in step with the queue that owns it. Loading fills a task completely
 * before AddTask hands it to its queue, because attaching copies the queue's state and may build
 * the filter from the trigger texts. SetState later repeats that attachment for the whole queue.
 * Saving writes the same node names that loading reads, with dates going through a pair of
 * functions that carry an invalid date as empty text. The run state itself is not written to the
 * document.
 */
#include "schedulerqueue.h"

#include "directorywatcher.h"
#include "nqxml.h"
#include "programfolders.h"

#include <cstdio>

namespace {

const char16_t* const kSqStatusText[] = {u"Stoped", u"Active"};

CString SqInt(int n)
{
    CString str;
    str.Format(u"%d", n);
    return str;
}

// The default stands in only when GetNodeVal fails; text that is found but holds no number gives
// 0. For " -12abc" the scan skips the blank, notes the sign, collects 12, stops at "a" and returns
// -12.
int SqReadInt(CNQXmlNode& node, LPCTSTR lpszName, int nDefault)
{
    CString str;
    if (!node.GetNodeVal(lpszName, str))
        return nDefault;
    // Like _wtoi: leading blanks, a sign and the digits that follow; 0 without.
    const std::string text = str.ToUtf8();
    long long n = 0;
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos)
        return 0;
    bool bNegative = false;
    if (text[i] == '+' || text[i] == '-')
        bNegative = text[i++] == '-';
    // The bound is tested before each multiplication, so n never goes past 21474836479 and the
    // long long cannot overflow, however many digits the text has.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 0x80000000LL; ++i)
        n = n * 10 + (text[i] - '0');
    return static_cast<int>(bNegative ? -n : n);
}

// Gives 0 both when the node can't be read and when its text doesn't start with a number.
std::int64_t SqReadInt64(CNQXmlNode& node, LPCTSTR lpszName)
{
    CString str;
    if (!node.GetNodeVal(lpszName, str))
        return 0;
    long long n = 0;
    return std::sscanf(str.ToUtf8().c_str(), "%lld", &n) == 1 ? n : 0;
}

COleDateTime SqInvalidDate()
{
    COleDateTime date;
    date.SetStatus(COleDateTime::invalid);
    return date;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Tasks and queues

CSchedulerTask::CSchedulerTask() : m_date(COleDateTime::GetCurrentTime()), m_endDate(COleDateTime::GetCurrentTime()) {}

CSchedulerTask::~CSchedulerTask() = default;

CSchedulerTask::CSchedulerTask(const CSchedulerTask& other) { *this = other; }

// The filter is owned through a unique pointer, so the copy gets its own duplicate. The queue
// pointer is merely copied: the new task refers to the same queue but isn't in that queue's task
// list until AddTask puts it there.
CSchedulerTask& CSchedulerTask::operator=(const CSchedulerTask& other)
{
    if (this == &other)
        return *this;
    m_nType = other.m_nType;
    m_nState = other.m_nState;
    m_strName = other.m_strName;
    m_bDisabled = other.m_bDisabled;
    m_strComment = other.m_strComment;
    m_strClient = other.m_strClient;
    m_strTaskFile = other.m_strTaskFile;
    m_strArgument = other.m_strArgument;
    m_strIncludeTrigger = other.m_strIncludeTrigger;
    m_strExcludeTrigger = other.m_strExcludeTrigger;
    m_nPriority = other.m_nPriority;
    m_date = other.m_date;
    m_nTime = other.m_nTime;
    m_endDate = other.m_endDate;
    m_nFrequency = other.m_nFrequency;
    m_nSplitUsed = other.m_nSplitUsed;
    m_nSplitSize = other.m_nSplitSize;
    m_pFilter = other.m_pFilter ? std::make_unique<DirectoryChangeFilter>(*other.m_pFilter) : nullptr;
    m_pQueue = other.m_pQueue;
    return *this;
}

// Takes a null queue as well, which leaves the task stopped. The queue must outlive the
// attachment, since only its plain pointer is kept.
void CSchedulerTask::AttachToQueue(CSchedulerQueue* pQueue)
{
    m_pQueue = pQueue;
    if (pQueue && pQueue->m_nState == 1) {
        m_nState = 1;
        // The filter is built from the trigger texts as they are now. Changing a trigger
        // afterwards has no effect on matching until the task is attached again.
        m_pFilter = std::make_unique<DirectoryChangeFilter>(m_strIncludeTrigger, m_strExcludeTrigger);
    } else {
        m_nState = 0;
    }
}

BOOL CSchedulerTask::AcceptsFile(const CString& strPath) const
{
    // There is no filter until the task has been attached to a queue in state 1, or copied from a
    // task that has one.
    if (!m_pFilter)
        return FALSE;
    const CString strName = GetFileNameFromPath(strPath);
    // Matching uses the file name without its folder. Exclusion wins: a name that fits both
    // triggers is refused.
    return m_pFilter->IncludesName(strName) == 1 && !m_pFilter->ExcludesName(strName);
}

// Any state other than 1 shows the first text, so the index stays inside the two-entry table.
CString CSchedulerTask::GetStatusText() const { return kSqStatusText[m_nState == 1 ? 1 : 0]; }

CSchedulerQueue::CSchedulerQueue() = default;
CSchedulerQueue::~CSchedulerQueue() = default;

// Takes ownership of the task, which must not be null. The returned pointer stays good when the
// list grows, because the vector moves the owning pointers and not the tasks.
CSchedulerTask* CSchedulerQueue::AddTask(std::unique_ptr<CSchedulerTask> pTask)
{
    pTask->AttachToQueue(this);
    m_tasks.push_back(std::move(pTask));
    return m_tasks.back().get();
}

void CSchedulerQueue::AttachTasks()
{
    for (auto& pTask : m_tasks)
        pTask->AttachToQueue(this);
}

// Assigning m_nState directly would leave the tasks with their old state until AttachTasks runs.
// Setting 1 again also rebuilds the filters from the current triggers.
void CSchedulerQueue::SetState(int nState)
{
    m_nState = nState;
    AttachTasks();
}

// ---------------------------------------------------------------------------------------
// Dates

CString FormatSchedulerDate(const COleDateTime& date)
{
    // An invalid date becomes empty text, which ParseSchedulerDate turns back into an invalid
    // date.
    if (date.GetStatus() != COleDateTime::valid)
        return CString();
    return date.Format(u"%Y-%m-%dT%H:%M:%S");
}

COleDateTime ParseSchedulerDate(const CString& strText)
{
    const std::string text = strText.ToUtf8();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, nUsed = 0;
    // %n records how many characters were read, and comparing that with the length rejects
    // trailing text: "2024-01-02T03:04:05Z" yields six numbers but 19 of 20 characters, so it goes
    // on to the regional form.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &nUsed) == 6 &&
        static_cast<std::size_t>(nUsed) == text.size()) {
        COleDateTime date;
        // SetDateTime answers 0 on success. Text in the right shape with an impossible value, such
        // as month 13, ends as invalid here without trying the regional form.
        if (date.SetDateTime(y, mo, d, h, mi, s) == 0)
            return date;
        return SqInvalidDate();
    }
    // Files written with the regional form.
    COleDateTime date;
    if (!text.empty() && date.ParseDateTime(strText.GetString()))
        return date;
    return SqInvalidDate();
}

// ---------------------------------------------------------------------------------------
// The task file

BOOL LoadSchedulerQueues(CNQXml& xml, CSchedulerQueueList& queues)
{
    // Queues are appended to the caller's list, so loading twice into one list duplicates them. A
    // document without matching nodes adds nothing and still counts as success.
    CNQXmlNode queueNodes = xml.SelectNodes(u"Scheduler/Queues/Queue");
    for (int i = 0; i < queueNodes.GetNodeCount(); ++i) {
        CNQXmlNode q = queueNodes.GetItemNode(i);
        auto pQueue = std::make_unique<CSchedulerQueue>();
        pQueue->m_strQueueName = q.GetNodeString(u"QueueName");
        pQueue->m_strMonitorFolder = q.GetNodeString(u"MonitorFolder");
        pQueue->m_bAllOldFile = q.GetNodeBool(u"AllOldFile", TRUE);
        pQueue->m_strTemplateFolder = q.GetNodeString(u"TemplateFolder");
        pQueue->m_strArchiveFolder = q.GetNodeString(u"ArchiveFolder");
        pQueue->m_strErrorFolder = q.GetNodeString(u"ErrorFolder");
        pQueue->m_strComment = q.GetNodeString(u"Comment");
        CNQXmlNode taskNodes = q.SelectChildNodes(u"Task");
        for (int j = 0; j < taskNodes.GetNodeCount(); ++j) {
            CNQXmlNode t = taskNodes.GetItemNode(j);
            auto pTask = std::make_unique<CSchedulerTask>();
            pTask->m_nType = SqReadInt(t, u"Type", 0);
            pTask->m_strName = t.GetNodeString(u"Name");
            pTask->m_bDisabled = t.GetNodeBool(u"Enable", FALSE);
            pTask->m_strComment = t.GetNodeString(u"Comment");
            pTask->m_strClient = t.GetNodeString(u"Client");
            pTask->m_strTaskFile = t.GetNodeString(u"TaskFile");
            pTask->m_strArgument = t.GetNodeString(u"Argument");
            pTask->m_strIncludeTrigger = t.GetNodeString(u"IncludeTrigger");
            pTask->m_strExcludeTrigger = t.GetNodeString(u"ExcludeTrigger");
            pTask->m_nPriority = SqReadInt(t, u"Priority", 0);
            pTask->m_date = ParseSchedulerDate(t.GetNodeString(u"Date"));
            pTask->m_nTime = SqReadInt64(t, u"Time");
            pTask->m_endDate = ParseSchedulerDate(t.GetNodeString(u"EndDate"));
            pTask->m_nFrequency = SqReadInt(t, u"Frequency", 0);
            pTask->m_nSplitUsed = SqReadInt(t, u"SplitUsed", 0);
            // A missing split size becomes 1000, unlike the other numbers, which fall back to 0.
            pTask->m_nSplitSize = SqReadInt(t, u"SplitSize", 1000);
            pQueue->AddTask(std::move(pTask));
        }
        queues.push_back(std::move(pQueue));
    }
    return TRUE;
}

BOOL SaveSchedulerQueues(CNQXml& xml, const CSchedulerQueueList& queues)
{
    // Expects the root element to be the current node. Below, each call stands before "&& bOk" so
    // that it still runs after an earlier failure; the other way round, one failure would skip
    // everything that follows.
    BOOL bOk = xml.AddChildElement(u"Queues");
    for (const auto& pQueue : queues) {
        bOk = xml.AddChildElement(u"Queue") && bOk;
        bOk = xml.AddChildTextNode(u"QueueName", pQueue->m_strQueueName) && bOk;
        bOk = xml.AddChildTextNode(u"MonitorFolder", pQueue->m_strMonitorFolder) && bOk;
        bOk = xml.AddChildTextNode(u"AllOldFile", SqInt(pQueue->m_bAllOldFile ? 1 : 0)) && bOk;
        bOk = xml.AddChildTextNode(u"TemplateFolder", pQueue->m_strTemplateFolder) && bOk;
        bOk = xml.AddChildTextNode(u"ArchiveFolder", pQueue->m_strArchiveFolder) && bOk;
        bOk = xml.AddChildTextNode(u"ErrorFolder", pQueue->m_strErrorFolder) && bOk;
        bOk = xml.AddChildTextNode(u"Comment", pQueue->m_strComment) && bOk;
        for (const auto& pTask : pQueue->m_tasks) {
            const CSchedulerTask& t = *pTask;
            // The time is 64 bits wide, so it is formatted here and not through SqInt, which takes
            // an int.
            CString strTime;
            strTime.Format(u"%lld", static_cast<long long>(t.m_nTime));
            bOk = xml.AddChildElement(u"Task") && bOk;
            bOk = xml.AddChildTextNode(u"Type", SqInt(t.m_nType)) && bOk;
            bOk = xml.AddChildTextNode(u"Name", t.m_strName) && bOk;
            bOk = xml.AddChildTextNode(u"Enable", SqInt(t.m_bDisabled ? 1 : 0)) && bOk;
            bOk = xml.AddChildTextNode(u"Comment", t.m_strComment) && bOk;
            bOk = xml.AddChildTextNode(u"Client", t.m_strClient) && bOk;
            bOk = xml.AddChildTextNode(u"TaskFile", t.m_strTaskFile) && bOk;
            bOk = xml.AddChildTextNode(u"Argument", t.m_strArgument) && bOk;
            bOk = xml.AddChildTextNode(u"IncludeTrigger", t.m_strIncludeTrigger) && bOk;
            bOk = xml.AddChildTextNode(u"ExcludeTrigger", t.m_strExcludeTrigger) && bOk;
            bOk = xml.AddChildTextNode(u"Priority", SqInt(t.m_nPriority)) && bOk;
            bOk = xml.AddChildTextNode(u"Date", FormatSchedulerDate(t.m_date)) && bOk;
            bOk = xml.AddChildTextNode(u"Time", strTime) && bOk;
            bOk = xml.AddChildTextNode(u"EndDate", FormatSchedulerDate(t.m_endDate)) && bOk;
            bOk = xml.AddChildTextNode(u"Frequency", SqInt(t.m_nFrequency)) && bOk;
            bOk = xml.AddChildTextNode(u"SplitUsed", SqInt(t.m_nSplitUsed)) && bOk;
            bOk = xml.AddChildTextNode(u"SplitSize", SqInt(t.m_nSplitSize)) && bOk;
            // Each added element becomes the current node, so it has to be left again before its
            // sibling is added; otherwise the next task would be nested inside this one.
            xml.ReturnToParent();
        }
        xml.ReturnToParent();
    }
    xml.ReturnToParent();
    return bOk;
}

CString GetSchedulerTaskFilePath() { return GetConfigFilePath(u"WorkFlowTask.xml"); }

BOOL LoadSchedulerTaskFile(const CString& strPath, CSchedulerQueueList& queues)
{
    CNQXml xml;
    // A failed load returns before the caller's list is touched.
    if (!xml.Load(strPath))
        return FALSE;
    return LoadSchedulerQueues(xml, queues);
}

BOOL SaveSchedulerTaskFile(const CString& strPath, const CSchedulerQueueList& queues)
{
    CNQXml xml;
    if (!xml.CreateRoot(u"Scheduler"))
        return FALSE;
    const BOOL bWritten = SaveSchedulerQueues(xml, queues);
    // SaveXml comes first in the condition, so the file is written even if some node could not be
    // added; the result is TRUE only when both steps succeeded.
    return xml.SaveXml(strPath) && bWritten;
}
