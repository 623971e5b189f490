#pragma once
// The workflow monitor's dialogs on the folder monitor's queues: Scheduler Task (147) lists the
// queues and the tasks of the chosen one and starts a queue; the queue dialog (149) edits one
// queue's name and folders, Task Setup (148) one task. A confirmed sub-dialog changes the list
// at once; the list is written when the program closes.
#include "commctrl.h"
#include "controls.h"
#include "controls/comboboxes.h"
#include "controls/imagebutton.h"
#include "controls/rqwnormaldialog.h"
#include "schedulerqueue.h"

#include <memory>
#include <vector>

class CFolderMonitor;

class CQueueDlg : public CRQWNormalDialog {
    DECLARE_DYNAMIC(CQueueDlg)
public:
    enum { IDD = 149 };
    static constexpr UINT kNameID = 1089, kMonitorID = 1015, kAllOldFileID = 1079, kFormatID = 1033,
                          kArchiveID = 1012, kErrorID = 1019;
    static constexpr UINT kBrowseMonitorID = 1008, kBrowseFormatID = 1088, kBrowseArchiveID = 1017,
                          kBrowseErrorID = 1071;
    enum { modeEdit = 0, modeAdd = 1 };

    // The names of the other queues are checked in add mode.
    CQueueDlg(const CSchedulerQueueList* pQueues, int nMode, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The name checked, the four folders created (one level each); the dialog closes only when
    // all four exist.
    void OnOK() override;

    // A chosen monitor folder fills each empty Format, Archive and Error folder below it.
    void SetMonitorFolder(const CString& strFolder);
    void CopyFrom(const CSchedulerQueue& queue);
    void CopyTo(CSchedulerQueue& queue) const;

    CString m_strName;
    CString m_strMonitorFolder;
    int m_bAllOldFile = 0;
    CString m_strTemplateFolder;
    CString m_strArchiveFolder;
    CString m_strErrorFolder;
    int m_nMode;

private:
    void OnBrowse(UINT nEditID);
    const CSchedulerQueueList* m_pQueues;
    CImageButton m_buttons[4];
};

class CTaskSetupDlg : public CRQWNormalDialog {
    DECLARE_DYNAMIC(CTaskSetupDlg)
public:
    enum { IDD = 148 };
    static constexpr UINT kNameID = 1036, kDisableID = 1084, kCommentID = 1037, kTaskFileID = 1099,
                          kBrowseID = 1025, kArgumentID = 1087, kIncludeID = 1040, kExcludeID = 1031,
                          kSplitID = 1044, kSplitSizeID = 1073, kDateID = 1042, kTimeID = 1097,
                          kEndDateID = 1096, kPriorityID = 1041, kFrequencyID = 1105, kSeparatorID = 1098;
    enum { modeEdit = 0, modeAdd = 1 };

    // A working copy of the task; its queue's other names are checked in add mode.
    CTaskSetupDlg(const CSchedulerTask& task, CSchedulerQueue* pQueue, int nMode, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    // The template chosen in the file dialog (its folder kept in "PreDirFile").
    void OnBrowse();
    // The schedule fields (date, time, end, priority, frequency) are shown.
    BOOL ShowsSchedule() const { return m_bSchedule; }

    CSchedulerTask m_task;
    int m_nMode;

private:
    void UpdateSplitState();
    CSchedulerQueue* m_pQueue;
    CAutoWidthComboBox m_taskFiles;
    CImageButton m_browse;
    BOOL m_bSchedule = FALSE;
};

class CSchedulerTaskDlg : public CRQWNormalDialog {
    DECLARE_DYNAMIC(CSchedulerTaskDlg)
public:
    enum { IDD = 147 };
    static constexpr UINT kQueueID = 1020, kMonitorID = 1015, kFormatID = 1033, kArchiveID = 1012, kErrorID = 1019,
                          kTipsID = 1013, kTaskListID = 1077;
    static constexpr UINT kAddQueueID = 1075, kEditQueueID = 1054, kDeleteQueueID = 1103, kResetID = 1102,
                          kStartID = 1070, kOpenMonitorID = 1008, kOpenFormatID = 1088, kOpenArchiveID = 1017,
                          kOpenErrorID = 1071;
    static constexpr UINT kAddTaskID = 1007, kCopyTaskID = 1026, kEditTaskID = 1023, kDeleteTaskID = 1074,
                          kRunID = 1082, kMoveUpID = 1078, kMoveDownID = 1080;
    static constexpr COLORREF kMonitorBack = RGB(248, 166, 28);

    explicit CSchedulerTaskDlg(CFolderMonitor& monitor, CWnd* pParent = nullptr);
    ~CSchedulerTaskDlg() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The combo filled again; the queue of that name (else the one shown) is selected and shown.
    void FillQueueCombo(const CString* pName = nullptr);
    // The selected queue's folders, tips and tasks; all empty without one.
    void ShowSelectedQueue();
    // Null after the "select a queue" message.
    CSchedulerQueue* GetSelectedQueue(BOOL bMessage = TRUE);
    // Null after the "select a task" message.
    CSchedulerTask* GetSelectedTask(BOOL bMessage = TRUE);

    void OnAddQueue();
    void OnEditQueue();
    void OnDeleteQueue();
    void OnStartQueue();
    void OnOpenFolder(UINT nTextID);
    void OnAddTask(BOOL bCopy);
    void OnEditTask();
    void OnDeleteTask();
    void OnTipsChanged();

    CListCtrl& GetTaskList() { return m_tasks; }
    CAutoWidthComboBox& GetQueueCombo() { return m_queues; }

private:
    void FillTaskList(CSchedulerQueue* pQueue);
    CFolderMonitor& m_monitor;
    CAutoWidthComboBox m_queues;
    CListCtrl m_tasks;
    std::vector<std::unique_ptr<CImageButton>> m_buttons;
};
