// The workflow monitor's dialogs driven through their controls on a folder monitor: queue names
// checked on OK (empty, taken, differing only in case), the folders a chosen monitor folder
// fills, Start without and with a task, deleting a started queue, the task list's columns, Copy
// keeping all but the name, the schedule fields of a task of another type, and the pictures of
// the image buttons.
#include "schedulertaskdlg.h"

#include "../support/event_pump.h"
#include "../support/tempfolder.h"

#include "controls/imagebutton.h"
#include "folderbrowser.h"
#include "hotfolder.h"
#include "netmessage.h"
#include "shellopen.h"
#include "uiscript.h"
#include "winapp.h"
#include "wnd_p.h"
#include "../support/u8text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>
#include <QCoreApplication>
#include <QEventLoop>

namespace {

// Drives the scheduler dialogs from inside their own modal loops and then checks what they left in
// the folder monitor's queues and tasks. A test puts callbacks and message-box answers into a
// CUiScript, calls DoModal, and the callback works the controls while the dialog is up. Reactions
// to nested dialogs and boxes have to be queued before the click that opens them, because that
// click returns only after they close. The fixture supplies a temporary folder, a monitor that
// counts print requests and a list of the paths handed to the shell. The later part checks dates
// under a fixed time zone and compares painted buttons pixel by pixel.
CString StS(const std::string& s) { return CString::FromUtf8(s); }

// Gives the Qt widget behind a control ID, or null both when the dialog has no such control and
// when its widget is of another class. A wrong W therefore looks the same as a missing control,
// and callers that dereference the result directly rely on both being right.
template <class W>
W* StItem(CDialog& d, UINT nID)
{
    CWnd* w = d.GetDlgItem(static_cast<int>(nID));
    return w ? qobject_cast<W*>(w->GetWidget()) : nullptr;
}

// The click is synchronous: the command it triggers, including any modal dialog or message box,
// has finished when this returns. A failed assertion here leaves only this helper, so the calling
// test goes on without the click. QAbstractButton::click does nothing on a disabled button.
void StClick(CDialog& d, UINT nID)
{
    QAbstractButton* b = StItem<QAbstractButton>(d, nID);
    ASSERT_NE(b, nullptr) << nID;
    b->click();
}

// Member order matters: m_monitor is declared last and so is destroyed first, while m_nRequests,
// which its callback increments, still exists. The temporary folder likewise outlives the monitor
// that may be watching folders inside it.
class SchedulerDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        // Open commands end up in m_opened, in call order, which lets a test compare the exact
        // list of paths. The lambda holds a pointer to the fixture, so TearDown has to take it out
        // again before the fixture is destroyed.
        SetShellOpenHandler([this](const CString& strFile, const CString&) {
            m_opened.push_back(strFile);
            return TRUE;
        });
    }
    void TearDown() override { SetShellOpenHandler(nullptr); }
    // A queue of the folders below the temporary folder, each made.
    CSchedulerQueue* AddQueue(const std::string& name)
    {
        // The monitor's list owns the queue through a unique_ptr. The raw pointer returned at the
        // end stays valid while more queues are added, but dangles as soon as a test deletes the
        // queue through the dialog.
        auto pQueue = std::make_unique<CSchedulerQueue>();
        pQueue->m_strQueueName = StS(name);
        // Pairs each folder member with its subfolder, so that the directory made on disk and the
        // path stored in the queue come from the same expression. For the queue "Orders" the
        // monitor folder is "Orders/hot" below the temporary folder.
        for (auto [pFolder, sub] : {std::pair{&pQueue->m_strMonitorFolder, "/hot"},
                                    std::pair{&pQueue->m_strTemplateFolder, "/format"},
                                    std::pair{&pQueue->m_strArchiveFolder, "/archive"},
                                    std::pair{&pQueue->m_strErrorFolder, "/error"}}) {
            std::filesystem::create_directories(m_dir.path() + "/" + name + sub);
            *pFolder = StS(m_dir.path() + "/" + name + sub);
        }
        pQueue->m_strComment = u"tips of " + StS(name);
        m_monitor.GetQueues().push_back(std::move(pQueue));
        return m_monitor.GetQueues().back().get();
    }
    static CSchedulerTask* AddTask(CSchedulerQueue* pQueue, const char16_t* pszName)
    {
        // The split and priority values differ on purpose from those a newly added task gets in
        // these tests: 1, 25 and 2 here against 0, 1000 and 1 there. A copy that fell back to
        // defaults would therefore be noticed.
        auto pTask = std::make_unique<CSchedulerTask>();
        pTask->m_strName = pszName;
        pTask->m_strTaskFile = u"/templates/orders.kbt";
        pTask->m_strArgument = u"arg";
        pTask->m_strClient = u"client";
        pTask->m_strIncludeTrigger = u"*.csv";
        pTask->m_strExcludeTrigger = u"*.tmp";
        pTask->m_strComment = u"note";
        pTask->m_nSplitUsed = 1;
        pTask->m_nSplitSize = 25;
        pTask->m_nPriority = 2;
        return pQueue->AddTask(std::move(pTask));
    }
    CString Text(CDialog& d, UINT nID) { return d.GetDlgItemText(nID); }

    TempFolder m_dir;
    std::vector<CString> m_opened;
    int m_nRequests = 0;
    // The callback returns a new number for each request, starting at 1, and leaves the total in
    // m_nRequests. A test can thus prove that nothing was requested by finding it still 0.
    CFolderMonitor m_monitor{[this](const PrintRequest&) { return ++m_nRequests; }, 50};
};

TEST_F(SchedulerDialogs, QueueNamesAreCheckedAndANameDifferingInCaseIsAccepted)
{
    AddQueue("Orders");
    // The callback given to the script turns anything it reports as unexpected into a test
    // failure, so each box or dialog has to be announced beforehand with AnswerMessageBox or
    // RunDialog.
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CSchedulerTaskDlg dlg(m_monitor);
    const std::string fresh = m_dir.path() + "/fresh";
    // This body runs inside the DoModal call further down, not here. References captured by it,
    // such as fresh and script, must therefore live until DoModal returns.
    script.RunDialog([&](CDialog& d) {
        auto& main = static_cast<CSchedulerTaskDlg&>(d);
        EXPECT_EQ(d.GetWindowText(), CString(u"  Scheduler Task  "));
        EXPECT_EQ(Text(d, CSchedulerTaskDlg::kTipsID), CString(u"tips of Orders"));
        // Queued before the Add click below, since the queue dialog runs modally within that
        // click. When StClick returns, the new queue is already in the combo box and can be
        // counted.
        script.RunDialog([&](CDialog& q) {
            EXPECT_TRUE(StItem<QLineEdit>(q, CQueueDlg::kNameID)->isEnabled());
            const struct {
                const char16_t* pszName;
                const char16_t* pszMessage;
            } refused[] = {{u"", u"Queue name is empty!"}, {u"Orders", u"Queue name has been used!"}};
            // Both refusals happen in the same open dialog: the answer is queued, OK is clicked,
            // and IsModal shows that the dialog survived. Only the third name, "ORDERS", gets
            // through, which pins the comparison with "Orders" as case-sensitive.
            for (const auto& c : refused) {
                q.SetDlgItemText(CQueueDlg::kNameID, c.pszName);
                script.AnswerMessageBox(IDOK);
                StClick(q, IDOK);
                ASSERT_FALSE(script.m_messages.empty());
                EXPECT_EQ(script.m_messages.back(), CString(c.pszMessage));
                EXPECT_TRUE(q.IsModal());
            }
            // Folders that do not exist yet are made (one level each).
            q.SetDlgItemText(CQueueDlg::kNameID, u"ORDERS");
            // Each folder name carries its control's ID, so four different paths result and a
            // mix-up between fields would show. The monitor field has ID 1015 and gets a path
            // ending in "fresh-1015", which the main dialog must display afterwards.
            for (UINT nID : {CQueueDlg::kMonitorID, CQueueDlg::kFormatID, CQueueDlg::kArchiveID, CQueueDlg::kErrorID})
                q.SetDlgItemText(nID, StS(fresh + "-" + std::to_string(nID)));
            StClick(q, IDOK);
        });
        StClick(d, CSchedulerTaskDlg::kAddQueueID);
        ASSERT_EQ(main.GetQueueCombo().GetCount(), 2);
        CString strSelected;
        main.GetQueueCombo().GetLBText(main.GetQueueCombo().GetCurSel(), strSelected);
        EXPECT_EQ(strSelected, CString(u"ORDERS"));
        EXPECT_EQ(Text(d, CSchedulerTaskDlg::kMonitorID), StS(fresh + "-1015"));
        EXPECT_EQ(Text(d, CSchedulerTaskDlg::kTipsID), CString());
        // The tips go into the selected queue when the edit loses the focus.
        d.SetDlgItemText(CSchedulerTaskDlg::kTipsID, u"second queue");
        // Setting the text by code moves no focus, so the notification is sent by hand, with the
        // control ID in the low word and EN_KILLFOCUS in the high word. This is the step that
        // carries "second queue" into the queue's comment.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CSchedulerTaskDlg::kTipsID, EN_KILLFOCUS), 0);
        StClick(d, IDOK);
    });
    dlg.DoModal();
    ASSERT_EQ(m_monitor.GetQueues().size(), 2u);
    const CSchedulerQueue& added = *m_monitor.GetQueues()[1];
    EXPECT_EQ(added.m_strQueueName, CString(u"ORDERS"));
    EXPECT_EQ(added.m_nState, 0);
    EXPECT_EQ(added.m_strComment, CString(u"second queue"));
    // Exactly the two refusals: accepting "ORDERS" and making its four folders must not have
    // raised a box.
    EXPECT_EQ(script.m_messages.size(), 2u);
    // The IDs are written out as text here instead of being taken from the constants, so
    // renumbering one of these controls makes this check fail.
    for (const char* id : {"-1015", "-1033", "-1012", "-1019"})
        EXPECT_TRUE(std::filesystem::is_directory(fresh + id)) << id;
}

TEST_F(SchedulerDialogs, AChosenMonitorFolderFillsTheEmptyFolders)
{
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CQueueDlg dlg(&m_monitor.GetQueues(), CQueueDlg::modeAdd);
    // Filled in before the dialog opens, to show that choosing a monitor folder completes only the
    // fields that are still empty. Format and Error receive paths below the chosen folder, while
    // this one must come through unchanged.
    dlg.m_strArchiveFolder = u"/kept/archive";
    const std::string hot = m_dir.path() + "/hot";
    std::filesystem::create_directories(hot);
    script.RunDialog([&](CDialog& d) {
        // A third level of nesting: the folder browser opens inside the Browse click, which itself
        // runs inside the queue dialog's callback. The path is typed without a final slash, and
        // the monitor field shows it with one.
        script.RunDialog([&](CDialog& browse) {
            EXPECT_EQ(browse.GetWindowText(), CString(u"Select or Create a Folder"));
            browse.SetDlgItemText(CFolderBrowser::kEditID, StS(hot));
            StClick(browse, IDOK);
        });
        StClick(d, CQueueDlg::kBrowseMonitorID);
        EXPECT_EQ(Text(d, CQueueDlg::kMonitorID), StS(hot + "/"));
        EXPECT_EQ(Text(d, CQueueDlg::kFormatID), StS(hot + "/Format"));
        EXPECT_EQ(Text(d, CQueueDlg::kArchiveID), CString(u"/kept/archive"));
        EXPECT_EQ(Text(d, CQueueDlg::kErrorID), StS(hot + "/Error"));
        // A missing folder that cannot be made keeps the dialog open.
        script.AnswerMessageBox(IDOK);
        // With a valid name entered, the folders are what stops the OK. "/kept/archive" needs two
        // new levels where "/kept" does not exist, and only one level is made, so the box appears
        // and the dialog has to be ended by hand.
        d.SetDlgItemText(CQueueDlg::kNameID, u"q");
        StClick(d, IDOK);
        EXPECT_TRUE(d.IsModal());
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(script.m_messages[0], CString(u"You must create the folder at first!"));
    // Neither the refused OK nor the cancel may add anything to the list that was passed in for
    // the name check.
    EXPECT_TRUE(m_monitor.GetQueues().empty());
}

TEST_F(SchedulerDialogs, StartNeedsATaskAndDeletingAStartedQueueStopsItsMonitor)
{
    CSchedulerQueue* pQueue = AddQueue("Orders");
    // A copy, not a reference: the queue is destroyed when Yes is answered below, yet the path is
    // still needed to ask the watcher about it, to compare the opened folders and to write a late
    // file.
    const CString strHot = pQueue->m_strMonitorFolder;
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CSchedulerTaskDlg dlg(m_monitor);
    script.RunDialog([&](CDialog& d) {
        auto& main = static_cast<CSchedulerTaskDlg&>(d);
        script.AnswerMessageBox(IDOK);
        StClick(d, CSchedulerTaskDlg::kStartID);
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(script.m_messages[0], CString(u"You must select a task at first!"));
        EXPECT_FALSE(m_monitor.GetWatcher().IsWatching(strHot));
        EXPECT_EQ(pQueue->m_nState, 0);

        // The task goes straight into the queue, behind the dialog's back, so ShowSelectedQueue
        // has to refill the list before row 0 can be read.
        AddTask(pQueue, u"print orders");
        main.ShowSelectedQueue();
        EXPECT_EQ(main.GetTaskList().GetItemText(0, 0), CString(u"Stoped"));
        StClick(d, CSchedulerTaskDlg::kStartID);
        // Three views of one state have to agree after Start: the watcher on the folder, the
        // queue's m_nState and the first column of the task row.
        EXPECT_TRUE(m_monitor.GetWatcher().IsWatching(strHot));
        EXPECT_EQ(pQueue->m_nState, 1);
        EXPECT_EQ(main.GetTaskList().GetItemText(0, 0), CString(u"Active"));

        // Open... shows the monitor folder.
        StClick(d, CSchedulerTaskDlg::kOpenMonitorID);
        StClick(d, CSchedulerTaskDlg::kOpenErrorID);

        // No is asked first; Yes removes the queue, its watch ending before it goes.
        script.AnswerMessageBox(IDNO);
        // Answering No must leave the queue in place; the same click answered with Yes then
        // removes it. After that pQueue no longer points to a live object and is not used again.
        StClick(d, CSchedulerTaskDlg::kDeleteQueueID);
        EXPECT_EQ(m_monitor.GetQueues().size(), 1u);
        script.AnswerMessageBox(IDYES);
        StClick(d, CSchedulerTaskDlg::kDeleteQueueID);
        EXPECT_TRUE(m_monitor.GetQueues().empty());
        EXPECT_FALSE(m_monitor.GetWatcher().IsWatching(strHot));
        EXPECT_EQ(main.GetQueueCombo().GetCount(), 0);
        for (UINT nID : {CSchedulerTaskDlg::kMonitorID, CSchedulerTaskDlg::kFormatID, CSchedulerTaskDlg::kArchiveID,
                         CSchedulerTaskDlg::kErrorID, CSchedulerTaskDlg::kTipsID})
            EXPECT_EQ(Text(d, nID), CString()) << nID;
        EXPECT_EQ(main.GetTaskList().GetItemCount(), 0);
        // Without a queue every queue command says so.
        script.AnswerMessageBox(IDOK);
        StClick(d, CSchedulerTaskDlg::kEditQueueID);
        StClick(d, IDOK);
    });
    dlg.DoModal();
    // The four boxes in order: Start without a task, the removal question answered No, the same
    // question answered Yes, and Edit without a queue. Index 1 is therefore the first question and
    // index 3 the last message.
    ASSERT_EQ(script.m_messages.size(), 4u);
    EXPECT_EQ(script.m_messages[1], CString(u"Are you sure to remove the queue [Orders]?"));
    EXPECT_EQ(script.m_messages[3], CString(u"You must select a queue at first!"));
    EXPECT_EQ(m_opened, (std::vector<CString>{strHot, StS(m_dir.path() + "/Orders/error")}));
    // A file arriving in the old folder is not offered to anything.
    WriteText(strHot.ToUtf8() + "/late.csv", "x\n");
    // The event loop has to run for a while before the count is read; otherwise a notification
    // still waiting for delivery would go unnoticed and the zero would prove nothing.
    qv_test::PumpEventsFor(400);
    EXPECT_EQ(m_nRequests, 0);
}

TEST_F(SchedulerDialogs, TaskListColumnsAndCopyKeepsAllButTheName)
{
    CSchedulerQueue* pQueue = AddQueue("Orders");
    AddTask(pQueue, u"print orders");
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CSchedulerTaskDlg dlg(m_monitor);
    script.RunDialog([&](CDialog& d) {
        auto& main = static_cast<CSchedulerTaskDlg&>(d);
        CListCtrl& list = main.GetTaskList();
        ASSERT_EQ(list.GetItemCount(), 1);
        // The expected row in column order. The task's name text appears in both column 1 and
        // column 6, and the copy is recognised by column 6 further down. The argument "arg" is in
        // no column, so it can only be checked on the task itself.
        const std::vector<CString> row = {u"Stoped", u"print orders", u"*.csv", u"*.tmp", u"/templates/orders.kbt",
                                          u"client", u"print orders", u"note"};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(list.GetItemText(0, i), row[static_cast<size_t>(i)]) << "column " << i;

        // A task command without a selected row says so.
        script.AnswerMessageBox(IDOK);
        StClick(d, CSchedulerTaskDlg::kCopyTaskID);
        EXPECT_EQ(script.m_messages.back(), CString(u"You must select a task at first!"));

        // Selecting the row is what separates this click on Copy from the one just before, which
        // produced only a message.
        list.SetItemState(0, TRUE);
        script.RunDialog([&](CDialog& t) {
            EXPECT_EQ(Text(t, CTaskSetupDlg::kNameID), CString());
            EXPECT_TRUE(StItem<QLineEdit>(t, CTaskSetupDlg::kNameID)->isEnabled());
            EXPECT_EQ(StItem<QComboBox>(t, CTaskSetupDlg::kTaskFileID)->currentText(),
                      QStringLiteral("/templates/orders.kbt"));
            EXPECT_TRUE(StItem<QLineEdit>(t, CTaskSetupDlg::kSplitSizeID)->isEnabled());
            const struct {
                const char16_t* pszName;
                const char16_t* pszMessage;
            } refused[] = {{u"", u"Empty task name!"}, {u"print orders", u"Task name has been used!"}};
            // The copy starts with an empty name, and the name of the task it was copied from is
            // refused as well, so the user has to enter a new one before OK closes the dialog.
            for (const auto& c : refused) {
                t.SetDlgItemText(CTaskSetupDlg::kNameID, c.pszName);
                script.AnswerMessageBox(IDOK);
                StClick(t, IDOK);
                EXPECT_EQ(script.m_messages.back(), CString(c.pszMessage));
                EXPECT_TRUE(t.IsModal());
            }
            t.SetDlgItemText(CTaskSetupDlg::kNameID, u"print copy");
            StClick(t, IDOK);
        });
        StClick(d, CSchedulerTaskDlg::kCopyTaskID);
        EXPECT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetItemText(1, 6), CString(u"print copy"));

        // A double click edits the row; the name cannot change there.
        script.RunDialog([&](CDialog& t) {
            EXPECT_FALSE(StItem<QLineEdit>(t, CTaskSetupDlg::kNameID)->isEnabled());
            t.SetDlgItemText(CTaskSetupDlg::kCommentID, u"edited");
            StClick(t, IDOK);
        });
        // A double click reaches the dialog as a WM_NOTIFY whose lParam is the address of this
        // structure. SendMessage is synchronous, so a local variable lives long enough, and the
        // edit dialog has to be scripted before the message is sent. Item 1 is the copy, not the
        // original.
        NMITEMACTIVATE nm;
        nm.hdr.idFrom = CSchedulerTaskDlg::kTaskListID;
        nm.hdr.code = NM_DBLCLK;
        nm.iItem = 1;
        d.SendMessage(WM_NOTIFY, CSchedulerTaskDlg::kTaskListID, reinterpret_cast<LPARAM>(&nm));
        StClick(d, IDOK);
    });
    dlg.DoModal();
    ASSERT_EQ(pQueue->m_tasks.size(), 2u);
    const CSchedulerTask& a = *pQueue->m_tasks[0];
    const CSchedulerTask& b = *pQueue->m_tasks[1];
    EXPECT_EQ(b.m_strName, CString(u"print copy"));
    EXPECT_EQ(b.m_strComment, CString(u"edited"));
    EXPECT_EQ(b.m_strTaskFile, a.m_strTaskFile);
    EXPECT_EQ(b.m_strArgument, a.m_strArgument);
    EXPECT_EQ(b.m_strClient, a.m_strClient);
    EXPECT_EQ(b.m_strIncludeTrigger, a.m_strIncludeTrigger);
    EXPECT_EQ(b.m_strExcludeTrigger, a.m_strExcludeTrigger);
    // Literal values from AddTask rather than a comparison with the original, so the check would
    // also fail if the copying had altered both tasks alike.
    EXPECT_EQ(b.m_nSplitUsed, 1);
    EXPECT_EQ(b.m_nSplitSize, 25);
    EXPECT_EQ(b.m_nPriority, 2);
    EXPECT_EQ(b.GetQueue(), pQueue);
    // The double-click edit changed the copy's comment to "edited"; the original still reading
    // "note" shows that the two tasks share no data.
    EXPECT_EQ(a.m_strComment, CString(u"note"));
}

// Edit copies a queue's values back (Cancel keeps them); a task added to or edited in a
// started queue is active at once with its new triggers; Delete asks first.
TEST_F(SchedulerDialogs, QueueAndTaskEditsOfAStartedQueueTakeEffectAtOnce)
{
    CSchedulerQueue* pQueue = AddQueue("Orders");
    CSchedulerTask* pFirst = AddTask(pQueue, u"print orders");
    const std::string strArchive = m_dir.path() + "/other-archive";
    // Taken before the dialog and again after it, because a new task's dates are expected to be
    // today. If the run starts just before midnight, the task may carry either day, and the check
    // below accepts both.
    const COleDateTime before = COleDateTime::GetCurrentTime();
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CSchedulerTaskDlg dlg(m_monitor);
    script.RunDialog([&](CDialog& d) {
        auto& main = static_cast<CSchedulerTaskDlg&>(d);
        CListCtrl& list = main.GetTaskList();
        script.RunDialog([&](CDialog& q) {
            EXPECT_FALSE(StItem<QLineEdit>(q, CQueueDlg::kNameID)->isEnabled());
            EXPECT_EQ(Text(q, CQueueDlg::kNameID), CString(u"Orders"));
            // This folder does not exist yet, but it lies one level below the temporary folder, so
            // OK can go through without a message box.
            q.SetDlgItemText(CQueueDlg::kArchiveID, StS(strArchive));
            q.CheckDlgButton(CQueueDlg::kAllOldFileID, 1);
            StClick(q, IDOK);
        });
        StClick(d, CSchedulerTaskDlg::kEditQueueID);
        EXPECT_EQ(Text(d, CSchedulerTaskDlg::kArchiveID), StS(strArchive));
        // The second edit types another archive folder and cancels. The check after DoModal still
        // expects the folder from the first edit, so the dialog must work on its own values until
        // OK.
        script.RunDialog([&](CDialog& q) {
            q.SetDlgItemText(CQueueDlg::kArchiveID, u"/nowhere");
            q.EndDialog(IDCANCEL);
        });
        StClick(d, CSchedulerTaskDlg::kEditQueueID);

        // Everything from here on happens to a running queue. The added task must show "Active"
        // without another Start, and the edited one must stay active.
        StClick(d, CSchedulerTaskDlg::kStartID);
        ASSERT_EQ(pQueue->m_nState, 1);
        script.RunDialog([&](CDialog& t) {
            EXPECT_EQ(t.GetWindowText(), CString(u"Task Setup"));
            EXPECT_EQ(Text(t, CTaskSetupDlg::kSplitSizeID), CString(u"1000"));
            EXPECT_FALSE(StItem<QLineEdit>(t, CTaskSetupDlg::kSplitSizeID)->isEnabled());
            t.SetDlgItemText(CTaskSetupDlg::kNameID, u"late");
            StClick(t, IDOK);
        });
        StClick(d, CSchedulerTaskDlg::kAddTaskID);
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetItemText(1, 0), CString(u"Active"));

        list.SetItemState(0, TRUE);
        script.RunDialog([&](CDialog& t) {
            t.SetDlgItemText(CTaskSetupDlg::kIncludeID, u"*.txt");
            StClick(t, IDOK);
        });
        StClick(d, CSchedulerTaskDlg::kEditTaskID);
        EXPECT_EQ(list.GetItemText(0, 0), CString(u"Active"));
        EXPECT_EQ(list.GetItemText(0, 2), CString(u"*.txt"));
        // The new trigger is tested on the original task object: pFirst still points to it, since
        // the edit writes into the existing task. Neither file is ever created, so the answer
        // rests on the path alone.
        EXPECT_TRUE(pFirst->AcceptsFile(pQueue->m_strMonitorFolder + u"/b.txt"));
        EXPECT_FALSE(pFirst->AcceptsFile(pQueue->m_strMonitorFolder + u"/a.csv"));

        // The question quoted after the dialog names "late", the task in row 1, which shows that
        // the command follows this new selection and not row 0 used for the edit.
        list.SetItemState(1, TRUE);
        script.AnswerMessageBox(IDNO);
        StClick(d, CSchedulerTaskDlg::kDeleteTaskID);
        EXPECT_EQ(list.GetItemCount(), 2);
        StClick(d, IDOK);
    });
    dlg.DoModal();
    const COleDateTime after = COleDateTime::GetCurrentTime();
    EXPECT_EQ(pQueue->m_strArchiveFolder, StS(strArchive));
    EXPECT_TRUE(pQueue->m_bAllOldFile);
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(script.m_messages[0], CString(u"Are you sure to remove the task [late] ?"));
    ASSERT_EQ(pQueue->m_tasks.size(), 2u);
    const CSchedulerTask& late = *pQueue->m_tasks[1];
    EXPECT_EQ(late.m_nPriority, 1);
    EXPECT_EQ(late.m_nSplitUsed, 0);
    EXPECT_EQ(late.m_nSplitSize, 1000);
    EXPECT_EQ(late.m_nTime, 0);
    EXPECT_EQ(late.m_nFrequency, 0);
    for (const COleDateTime& date : {late.m_date, late.m_endDate})
        EXPECT_TRUE(date.GetDayOfYear() == before.GetDayOfYear() || date.GetDayOfYear() == after.GetDayOfYear());

    // Yes removes the task.
    CUiScript again([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    // A fresh dialog on the same monitor still lists both tasks, because they belong to the
    // monitor's queue and not to the first dialog. A second script keeps its messages apart from
    // those already counted.
    CSchedulerTaskDlg second(m_monitor);
    again.RunDialog([&](CDialog& d) {
        auto& main = static_cast<CSchedulerTaskDlg&>(d);
        main.GetTaskList().SetItemState(1, TRUE);
        again.AnswerMessageBox(IDYES);
        StClick(d, CSchedulerTaskDlg::kDeleteTaskID);
        EXPECT_EQ(main.GetTaskList().GetItemCount(), 1);
        StClick(d, IDOK);
    });
    second.DoModal();
    ASSERT_EQ(pQueue->m_tasks.size(), 1u);
    // Compares addresses, not names: the surviving task has to be the very object added at the
    // start.
    EXPECT_EQ(pQueue->m_tasks[0].get(), pFirst);
}

TEST_F(SchedulerDialogs, ScheduleFieldsShowForATaskOfAnotherType)
{
    CSchedulerQueue* pQueue = AddQueue("Orders");
    // Type 0 hides the schedule fields and type 1 shows them. The other inputs are the same in
    // both rounds, so differences in the outcome come from the type.
    for (int nType : {0, 1}) {
        SCOPED_TRACE(nType);
        CSchedulerTask task;
        task.m_strName = u"t";
        task.m_nType = nType;
        task.m_nSplitUsed = 1;
        // Splitting is switched on with a size of 0, which OK must replace by 1000 for either
        // type.
        task.m_nSplitSize = 0;
        task.m_date = COleDateTime(2026, 3, 4, 0, 0, 0);
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
        CTaskSetupDlg dlg(task, pQueue, CTaskSetupDlg::modeEdit);
        script.RunDialog([&](CDialog& d) {
            for (UINT nID : {CTaskSetupDlg::kDateID, CTaskSetupDlg::kTimeID, CTaskSetupDlg::kEndDateID,
                             CTaskSetupDlg::kPriorityID, CTaskSetupDlg::kFrequencyID})
                EXPECT_EQ(d.GetDlgItem(nID)->IsWindowVisible(), nType != 0) << nID;
            // The separator is read in screen coordinates and converted to client coordinates, so
            // that it can be compared with the client area. For type 0 the dialog must end no
            // lower than the separator, while for type 1 there has to be room below it for the
            // schedule fields.
            CRect rcSeparator, rcClient;
            d.GetDlgItem(CTaskSetupDlg::kSeparatorID)->GetWindowRect(&rcSeparator);
            d.ScreenToClient(&rcSeparator);
            d.GetClientRect(&rcClient);
            EXPECT_EQ(rcClient.bottom > rcSeparator.bottom, nType != 0);
            QComboBox* pPriority = StItem<QComboBox>(d, CTaskSetupDlg::kPriorityID);
            EXPECT_EQ(pPriority->currentText(), QStringLiteral("Medium"));
            EXPECT_EQ(StItem<QComboBox>(d, CTaskSetupDlg::kFrequencyID)->itemText(0), QStringLiteral("Nerver"));
            if (nType != 0)
                pPriority->setCurrentIndex(0);
            StClick(d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_task.m_nSplitSize, 1000);
        // Index 0 is chosen only when the field is visible, giving priority 0 for type 1. For type
        // 0 the untouched "Medium" comes back as 1, so hidden fields still keep their values.
        EXPECT_EQ(dlg.m_task.m_nPriority, nType != 0 ? 0 : 1);
        EXPECT_EQ(dlg.m_task.m_date.GetDay(), 4);
    }
}

// The process's time zone for the life of the guard, restored on every exit path.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* pszZone)
    {
        const char* pszOld = std::getenv("TZ");
        // Remembers whether the variable existed at all, since an unset TZ and an empty one mean
        // different zones. The old value is copied into a string before setenv, which may
        // invalidate the pointer from getenv.
        m_bHad = pszOld != nullptr;
        if (m_bHad)
            m_strOld = pszOld;
        setenv("TZ", pszZone, 1);
        // Makes the C library take up the changed variable; the destructor does the same after
        // putting the old state back.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_bHad)
            setenv("TZ", m_strOld.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the zone a second time, possibly while another guard is in force.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_bHad = false;
    std::string m_strOld;
};

// A task's date, ending date and time shown in the pickers and kept by an OK without a change,
// over month ends, 29 February, the turn of the year and the two daylight-saving changes of the
// local zone (the hour that does not exist in spring, the hour that comes twice in autumn).
TEST_F(SchedulerDialogs, AnUnchangedOkKeepsEveryDateAndTimeAcrossTheCalendarAndDaylightSaving)
{
    // Set before any date is converted, because the expected seconds below hold for this zone
    // only. As a local of the test it remains in force through every row.
    ScopedTimeZone zone("Europe/Berlin");
    CSchedulerQueue* pQueue = AddQueue("Orders");
    struct Row {
        // The calendar fields fill the task's date, which carries no zone, while nTime is a moment
        // in UTC. The two may disagree: in the first row the date says 02:30:00 and the moment
        // reads 01:59:59 on the local clock.
        int y, mo, d, h, mi, s;
        std::int64_t nTime;  // seconds since 1970 (UTC)
    };
    // The two October rows show the same 02:30 but lie 3600 seconds apart, so a time rebuilt from
    // the picker's text alone would get one of them wrong. The February rows cover leap years
    // (1600, 2000, 2024) and years without a 29th (1900, 2023, 2100).
    const Row rows[] = {
        {2026, 3, 29, 2, 30, 0, 1774745999},   // 02:30 does not exist there; 01:59:59 CET
        {2026, 3, 29, 3, 0, 0, 1774746000},    // 03:00 CEST
        {2026, 10, 25, 2, 30, 0, 1792888200},  // the first 02:30 (CEST)
        {2026, 10, 25, 2, 30, 0, 1792891800},  // the second 02:30 (CET)
        {2024, 2, 29, 0, 0, 0, 1709161200},
        {2023, 2, 28, 23, 59, 59, 1677625199},
        {1999, 12, 31, 23, 59, 59, 946681199},
        {2000, 1, 1, 0, 0, 0, 946681200},
        {2000, 2, 29, 12, 0, 0, 951822000},
        {2026, 12, 31, 23, 59, 59, 1798757999},
        {2027, 1, 1, 0, 0, 0, 1798758000},
        {2100, 2, 28, 8, 0, 0, 4107481200},
        {2100, 3, 1, 8, 0, 0, 4107567600},
        {1900, 2, 28, 8, 0, 0, 0},  // the time is kept from 1970 on
        {1900, 3, 1, 8, 0, 0, 0},
        {1600, 2, 29, 8, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const QDate day(r.y, r.mo, r.d);
        SCOPED_TRACE(day.toString("yyyy-MM-dd").toStdString() + " " + std::to_string(r.nTime));
        CSchedulerTask task;
        task.m_strName = u"t";
        task.m_nType = 1;
        task.m_date = COleDateTime(r.y, r.mo, r.d, r.h, r.mi, r.s);
        // The ending date is the following day, worked out by QDate so that it rolls over
        // correctly: 2026-12-31 gives 2027-01-01, and 1900-02-28 gives 1900-03-01.
        task.m_endDate = COleDateTime(day.addDays(1).year(), day.addDays(1).month(), day.addDays(1).day(), r.h, r.mi,
                                      r.s);
        task.m_nTime = r.nTime;
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
        CTaskSetupDlg dlg(task, pQueue, CTaskSetupDlg::modeEdit);
        script.RunDialog([&](CDialog& d) {
            const auto* pDate = StItem<QDateTimeEdit>(d, CTaskSetupDlg::kDateID);
            ASSERT_NE(pDate, nullptr);
            EXPECT_EQ(pDate->date(), day);
            EXPECT_EQ(pDate->time(), QTime(r.h, r.mi, r.s));
            EXPECT_EQ(StItem<QDateTimeEdit>(d, CTaskSetupDlg::kEndDateID)->date(), day.addDays(1));
            // The time as the local clock showed it at that moment.
            const QDateTime local = QDateTime::fromSecsSinceEpoch(r.nTime).toLocalTime();
            EXPECT_EQ(StItem<QDateTimeEdit>(d, CTaskSetupDlg::kTimeID)->time(), local.time());
            StClick(d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(U8(FormatSchedulerDate(dlg.m_task.m_date)), U8(FormatSchedulerDate(task.m_date)));
        EXPECT_EQ(U8(FormatSchedulerDate(dlg.m_task.m_endDate)), U8(FormatSchedulerDate(task.m_endDate)));
        EXPECT_EQ(dlg.m_task.m_nTime, r.nTime);
    }
}

TEST_F(SchedulerDialogs, BrowseChoosesTheTemplateAndKeepsItsFolder)
{
    // The dialog stores the last used folder in the application's profile, so an application
    // object with a registry key has to exist before Browse is clicked and until the value is read
    // back at the end.
    CWinApp app;
    app.SetRegistryKey(u"Qv Tests");
    const std::string tmpl = m_dir.path() + "/forms/orders.kbt";
    std::filesystem::create_directories(m_dir.path() + "/forms");
    // The content is no real template; choosing a file only takes its path.
    WriteText(tmpl, "x");
    CSchedulerQueue* pQueue = AddQueue("Orders");
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CTaskSetupDlg dlg(CSchedulerTask(), pQueue, CTaskSetupDlg::modeAdd);
    script.RunDialog([&](CDialog& d) {
        script.AnswerFileDialog(StS(tmpl));
        StClick(d, CTaskSetupDlg::kBrowseID);
        EXPECT_EQ(StItem<QComboBox>(d, CTaskSetupDlg::kTaskFileID)->currentText(), QString::fromStdString(tmpl));
        EXPECT_FALSE(StItem<QLineEdit>(d, CTaskSetupDlg::kSplitSizeID)->isEnabled());
        d.SetDlgItemText(CTaskSetupDlg::kNameID, u"n");
        StClick(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_task.m_strTaskFile, StS(tmpl));
    EXPECT_EQ(dlg.m_task.m_nSplitSize, 1000);
    // Only the folder is remembered, with its final slash: "forms/orders.kbt" leaves a path ending
    // in "forms/".
    EXPECT_EQ(app.GetProfileString(u"Setting", u"PreDirFile"), StS(m_dir.path() + "/forms/"));
}

// Every image button of the three dialogs shows its picture inside the button, clear of its
// caption.
class SchedulerButtonImages : public SchedulerDialogs {
protected:
    // Must be called while the dialog is open, since it reads laid-out rectangles and paints the
    // widgets. A failed ASSERT ends the helper for the remaining IDs too, while a failed EXPECT
    // lets the next button be checked.
    static void ExpectPictures(CDialog& d, std::initializer_list<UINT> ids)
    {
        for (UINT nID : ids) {
            SCOPED_TRACE(nID);
            auto* pButton = dynamic_cast<CImageButton*>(d.GetDlgItem(static_cast<int>(nID)));
            ASSERT_NE(pButton, nullptr);
            ASSERT_TRUE(pButton->HasBitmap());
            const QImage* pImage = pButton->GetImage(0);
            ASSERT_NE(pImage, nullptr);
            // Drawn with the transparent pixels black: some must be ink, some transparent.
            int nInk = 0, nClear = 0;
            for (int y = 0; y < pImage->height(); ++y)
                for (int x = 0; x < pImage->width(); ++x) {
                    // The mask drops the alpha byte, so a pixel counts as ink when any colour part
                    // is not zero. Black pixels that belong to the picture itself are counted as
                    // clear.
                    const bool bInk = (pImage->pixel(x, y) & 0xFFFFFF) != 0;
                    ++(bInk ? nInk : nClear);
                }
            // More than an eighth of the area has to be ink: for a 16 by 16 picture, 256 / 8 = 32,
            // so at least 33 pixels.
            EXPECT_GT(nInk, pImage->width() * pImage->height() / 8);
            EXPECT_GT(nClear, 0);
            CRect rc;
            pButton->GetClientRect(&rc);
            EXPECT_LE(pImage->width(), rc.Width() - 2);
            // Painted as the dialog shows it: the picture wholly inside the button and where the
            // button says it is, the caption's text inside too and clear of the picture.
            const QImage shot = pButton->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const CRect rcImage = pButton->GetDrawnImageRect();
            // Right and bottom are exclusive edges of a CRect, so a rectangle that ends exactly on
            // the button's edge still counts as inside.
            const auto inside = [&](const CRect& r) {
                return r.left >= rc.left && r.top >= rc.top && r.right <= rc.right && r.bottom <= rc.bottom;
            };
            // An empty rectangle at the origin would pass the inside test without anything having
            // been drawn, so it is ruled out first.
            ASSERT_FALSE(rcImage.IsRectEmpty());
            EXPECT_TRUE(inside(rcImage)) << rcImage.left << "," << rcImage.top << " " << rcImage.Width() << "x"
                                         << rcImage.Height() << " in " << rc.Width() << "x" << rc.Height();
            int nMatch = 0;
            for (int y = 0; y < pImage->height(); ++y)
                for (int x = 0; x < pImage->width(); ++x) {
                    const QRgb ink = pImage->pixel(x, y) & 0xFFFFFF;
                    const QPoint at(rcImage.left + x, rcImage.top + y);
                    // The bounds check comes before the pixel is read and short-circuits, so a
                    // picture reaching past the button yields a lower count, not an invalid read.
                    nMatch += ink != 0 && shot.rect().contains(at) && (shot.pixel(at) & 0xFFFFFF) == ink;
                }
            // Nine tenths of the ink must be found in the same colour at the reported place, in
            // whole numbers: with 105 ink pixels, 945 / 10 gives 94.
            EXPECT_GE(nMatch, nInk * 9 / 10);
            // A button without a caption is finished here: its picture only has to leave two
            // pixels of the height free, and the caption checks below would have nothing to
            // measure.
            if (pButton->GetWindowText().IsEmpty()) {
                EXPECT_LE(pImage->height(), rc.Height() - 2);
                continue;
            }
            const CRect rcCaption = pButton->GetDrawnCaptionRect();
            EXPECT_TRUE(inside(rcCaption)) << pButton->GetWindowText().ToUtf8() << ": " << rcCaption.left << ","
                                           << rcCaption.top << " " << rcCaption.Width() << "x" << rcCaption.Height()
                                           << " in " << rc.Width() << "x" << rc.Height();
            CRect rcBoth;
            // IntersectRect returns nonzero when the rectangles share any area, so false means
            // that picture and caption do not overlap.
            EXPECT_FALSE(rcBoth.IntersectRect(rcImage, rcCaption)) << pButton->GetWindowText().ToUtf8();
            // The caption's dark pixels all lie in its rectangle.
            int nText = 0, nStray = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    // Skips the picture and everything with a grey value of 96 or more. What
                    // remains is taken as text, so a background of 200 is ignored, while a pixel
                    // of 20 counts as caption or, outside its rectangle, as stray.
                    if (rcImage.PtInRect(CPoint(x, y)) || qGray(shot.pixel(x, y)) >= 96)
                        continue;
                    ++(rcCaption.PtInRect(CPoint(x, y)) ? nText : nStray);
                }
            EXPECT_GT(nText, 0) << pButton->GetWindowText().ToUtf8();
            EXPECT_EQ(nStray, 0) << pButton->GetWindowText().ToUtf8();
        }
    }
};

TEST_F(SchedulerButtonImages, EveryImageButtonShowsItsPicture)
{
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    {
        using D = CSchedulerTaskDlg;
        // The monitor has no queue yet, so the pictures are also checked for commands that have
        // nothing to work on.
        D dlg(m_monitor);
        script.RunDialog([&](CDialog& d) {
            ExpectPictures(d, {D::kAddQueueID, D::kEditQueueID, D::kDeleteQueueID, D::kResetID, D::kStartID,
                               D::kRunID, D::kCopyTaskID, D::kMoveUpID, D::kMoveDownID, D::kOpenMonitorID,
                               D::kOpenFormatID, D::kOpenArchiveID, D::kOpenErrorID, D::kAddTaskID,
                               D::kEditTaskID, D::kDeleteTaskID});
            d.EndDialog(IDOK);
        });
        dlg.DoModal();
    }
    {
        using D = CQueueDlg;
        D dlg(&m_monitor.GetQueues(), D::modeAdd);
        script.RunDialog([&](CDialog& d) {
            ExpectPictures(d, {D::kBrowseMonitorID, D::kBrowseFormatID, D::kBrowseArchiveID, D::kBrowseErrorID});
            // Ends the dialog directly instead of clicking OK, which would check the empty name
            // and raise a message box that nobody has scripted.
            d.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
    }
    {
        CTaskSetupDlg dlg(CSchedulerTask(), AddQueue("Orders"), CTaskSetupDlg::modeAdd);
        script.RunDialog([&](CDialog& d) {
            ExpectPictures(d, {CTaskSetupDlg::kBrowseID});
            d.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
    }
}

}  // namespace
