// Hot folders and started queues driven by real writers: a file is handed on once, after its
// writer has finished, a removed file ends its wait, and tasks take what their patterns say.
#include "hotfolder.h"
#include "netmessage.h"

#include "nettest_support.h"

#include "../support/event_pump.h"
#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"

#include "winapp.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

CString HftW(const std::string& s) { return CString::FromUtf8(s); }
std::string HftU8(const CString& s) { return s.ToUtf8(); }

// Keeps events running until done() holds or the time is up, and tells which. With a predicate
// that stays false it is a plain wait during which late requests can still arrive.
template <class Pred>
bool HftPump(Pred done, int nMilliseconds)
{
    return qv_test::PumpEventsUntil(done, nMilliseconds);
}

void HftSh(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

struct HftRequests {
    struct Seen {
        PrintRequest request;
        // Whether the marker file existed at the moment the request came in.
        bool bWriterDone = false;
    };
    std::vector<Seen> seen;
    std::string marker;  // exists once the writer has finished
};

// Gives each test a monitor on a hot folder of its own inside a temporary folder. The monitor's
// callback stores each request instead of printing, so files that are handed on stay where they
// are unless the monitor itself moves them.
class HotFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        hot = dir / "hot";
        std::filesystem::create_directories(hot);
        requests.marker = dir / "writer-done";
        monitor = std::make_unique<CFolderMonitor>(
            [this](const PrintRequest& r) {
                // The marker is looked up here, inside the callback. Looked up later by the test
                // it would exist in any case, even if the file had been handed on too early.
                requests.seen.push_back({r, std::filesystem::exists(requests.marker)});
                return 1;
            },
            500);
    }
    // The callback writes to the requests, so the monitor goes while they and the folder still
    // exist.
    void TearDown() override { monitor.reset(); }

    CHotFolderHandler* StartHotFolder(const CString& strInclude)
    {
        CHotFolderHandler* h = monitor->CreateHotFolderHandler(HftW(hot), HftW(dir / "Archive/"), HftW(dir / "Error/"));
        EXPECT_EQ(monitor->WatchFolder(HftW(hot), h), 0u);
        monitor->AddHotFolderHandler(h);
        // The 1 and the 250 come back in the request as m_nSplitPrint and m_nRecordsPerBatch.
        auto entry = std::make_unique<HotFolderEntry>(u"/t/print.kbt", strInclude, u"", 1, 250);
        entry->SetFileFilter();
        h->AddEntry(std::move(entry));
        return h;
    }
    // Builds a queue on the hot folder with one task per pair of pattern and disabled flag, but
    // does not start it. The pattern is also put into the task file's name, so the template in a
    // request tells which task took the file: "o*" gives "/t/o*.kbt". The monitor's list owns the
    // queue; the returned pointer is good until the queue is deleted.
    CSchedulerQueue* AddQueue(const std::vector<std::pair<std::string, bool>>& tasks)
    {
        auto q = std::make_unique<CSchedulerQueue>();
        q->m_strQueueName = u"Q";
        q->m_strMonitorFolder = HftW(hot);
        q->m_strArchiveFolder = HftW(dir / "qa/");
        q->m_strErrorFolder = HftW(dir / "qe/");
        for (const auto& [pattern, bDisabled] : tasks) {
            auto t = std::make_unique<CSchedulerTask>();
            t->m_strName = HftW(pattern);
            t->m_strTaskFile = HftW("/t/" + pattern + ".kbt");
            t->m_strIncludeTrigger = HftW(pattern);
            t->m_bDisabled = bDisabled;
            q->AddTask(std::move(t));
        }
        monitor->GetQueues().push_back(std::move(q));
        return monitor->GetQueues().back().get();
    }

    TempFolder dir;
    std::string hot;
    HftRequests requests;
    std::unique_ptr<CFolderMonitor> monitor;
};

TEST_F(HotFolderTest, FileIsHandedOnOnceAfterItsWriterFinished)
{
    // The commands imitate ways in which programs write files. The loops of 30 steps take about 3
    // seconds, so a monitor that acts on the first sign of a file would hand it on long before the
    // end.
    struct Case {
        const char* what;
        std::string writer;  // run in the hot folder
        const char* name;
    } const cases[] = {
        {"held open while appending", "(for i in $(seq 30); do echo line; sleep 0.1; done) > a.csv", "a.csv"},
        {"opened again for each line", "for i in $(seq 30); do echo line >> b.csv; sleep 0.1; done", "b.csv"},
        {"written, then renamed", "echo data > c.part; sleep 0.3; mv c.part c.csv", "c.csv"},
        // Quiet for longer than the settle time, but its writer still has it open.
        {"held open without writing", "(echo data; sleep 1.5) > d.csv", "d.csv"},
        // A new file under a name handed on before is a file of its own.
        {"a new file under a name taken before", "echo new > c2.part; sleep 0.3; mv c2.part c.csv", "c.csv"},
    };
    StartHotFolder(u"*.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        requests.seen.clear();
        // The marker of the previous case would make an unfinished writer look finished.
        std::filesystem::remove(requests.marker);
        // The closing & lets the shell return at once, so the writer runs while the test pumps
        // events. touch comes after the writer's command and therefore marks its end.
        HftSh("cd '" + hot + "' && (" + c.writer + "; touch '" + requests.marker + "') >/dev/null 2>&1 &");
        EXPECT_TRUE(HftPump([&] { return !requests.seen.empty(); }, 10000));
        // A second request for the same file would turn up in this time and break the count below.
        HftPump([] { return false; }, 1200);  // nothing more comes
        ASSERT_EQ(requests.seen.size(), 1u);
        EXPECT_TRUE(requests.seen[0].bWriterDone);
        const PrintRequest& r = requests.seen[0].request;
        EXPECT_EQ(HftU8(r.m_strDataFile), hot + "/" + c.name);
        EXPECT_EQ(HftU8(r.m_strTemplate), "/t/print.kbt");
        EXPECT_EQ(HftU8(r.m_strArchiveFolder), dir / "Archive/");
        EXPECT_EQ(HftU8(r.m_strErrorFolder), dir / "Error/");
        EXPECT_EQ(r.m_nSplitPrint, 1);
        EXPECT_EQ(r.m_nRecordsPerBatch, 250);
        EXPECT_EQ(r.m_nMoveProcessedFile, 1);
    }
}

TEST_F(HotFolderTest, RemovedFileEndsItsWait)
{
    CHotFolderHandler* h = StartHotFolder(u"*.csv");
    // The subshell keeps gone.csv open on descriptor 3 for 5 seconds, which keeps the file
    // waiting; its process id is written down so that it can be ended early.
    HftSh("cd '" + hot + "' && (exec 3> gone.csv; sleep 5) >/dev/null 2>&1 & echo $! > '" + dir / "pid" + "'");
    // The removal must come after the monitor has begun to wait; otherwise the file could vanish
    // unnoticed and the test would show nothing.
    ASSERT_TRUE(HftPump([&] { return monitor->GetWaiter().IsPending(h, HftW(hot + "/gone.csv")); }, 5000));
    std::filesystem::remove(hot + "/gone.csv");
    EXPECT_TRUE(HftPump([&] { return !monitor->GetWaiter().IsPending(h, HftW(hot + "/gone.csv")); }, 3000));
    // The writer may have ended already; "|| true" keeps the exit status 0, which HftSh insists
    // on.
    HftSh("kill $(cat '" + dir / "pid" + "') 2>/dev/null || true");
    HftPump([] { return false; }, 700);
    EXPECT_TRUE(requests.seen.empty());
}

TEST_F(HotFolderTest, PatternsTestTheFileNameInHotFoldersAndInQueues)
{
    CSchedulerQueue* q = AddQueue({{"a*.txt", false}});
    ASSERT_TRUE(monitor->StartQueue(q));
    struct Case {
        const char16_t* pszInclude;
        const char16_t* pszExclude;
        const char* pszName;
        bool bAccepted;
    };
    // A pattern has to fit the whole name: "order*.csv" refuses x-order1.csv, and "~*" excludes
    // ~a.csv but not a~.csv. An exclude match wins over an include match, as with a.tmp.csv, and
    // an empty include pattern accepts whatever is not excluded.
    const Case cases[] = {
        {u"a*.txt", u"", "a.txt", true},          {u"order*.csv", u"", "order17.csv", true},
        {u"order*.csv", u"", "x-order1.csv", false}, {u"*.csv", u"*tmp*", "a.tmp.csv", false},
        {u"*.csv", u"~*", "~a.csv", false},        {u"*.csv", u"~*", "a~.csv", true},
        {u"", u"b*", "a.txt", true},              {u"", u"b*", "b.txt", false},
    };
    // The same folder cannot be watched twice: the entries and tasks are asked directly.
    for (const Case& c : cases) {
        auto entry = std::make_unique<HotFolderEntry>(u"/t/x.kbt", c.pszInclude, c.pszExclude, 0, 1000);
        entry->SetFileFilter();
        CSchedulerTask task;
        task.m_strIncludeTrigger = c.pszInclude;
        task.m_strExcludeTrigger = c.pszExclude;
        task.AttachToQueue(q);
        // The full path is passed, although the patterns are meant for the last part alone;
        // "a*.txt" would not fit the path as a whole.
        const CString strPath = HftW(hot + "/" + c.pszName);
        EXPECT_EQ(entry->AcceptsFile(strPath) == TRUE, c.bAccepted) << c.pszName;
        EXPECT_EQ(task.AcceptsFile(strPath) == TRUE, c.bAccepted) << c.pszName;
    }

    // The same rule with real files: the queue's one task has the pattern a*.txt, so b.txt must
    // bring no request.
    WriteText(hot + "/a.txt", "1");
    WriteText(hot + "/b.txt", "1");
    EXPECT_TRUE(HftPump([&] { return !requests.seen.empty(); }, 5000));
    HftPump([] { return false; }, 900);
    ASSERT_EQ(requests.seen.size(), 1u);
    EXPECT_EQ(HftU8(requests.seen[0].request.m_strDataFile), hot + "/a.txt");
    EXPECT_EQ(HftU8(requests.seen[0].request.m_strTemplate), "/t/a*.txt.kbt");
}

TEST_F(HotFolderTest, QueueTasksInOrderAndTheLastTakerMovesTheFile)
{
    // Written before the queue starts, so no change in the folder announces it; starting the queue
    // has to look for files already there.
    WriteText(hot + "/old.csv", "there before");
    // For old.csv the first two tasks apply. The third fits but is disabled, and the fourth does
    // not fit the name.
    CSchedulerQueue* q = AddQueue({{"*.csv", false}, {"o*", false}, {"*.csv", true}, {"*.txt", false}});
    EXPECT_EQ(q->m_tasks[0]->GetStatusText(), CString(u"Stoped"));
    ASSERT_TRUE(monitor->StartQueue(q));
    EXPECT_EQ(q->m_nState, 1);
    EXPECT_EQ(q->m_tasks[0]->GetStatusText(), CString(u"Active"));
    // The file already there is taken by the two enabled tasks that accept it; the later moves it.
    ASSERT_TRUE(HftPump([&] { return requests.seen.size() >= 2; }, 5000));
    HftPump([] { return false; }, 900);
    ASSERT_EQ(requests.seen.size(), 2u);
    EXPECT_EQ(HftU8(requests.seen[0].request.m_strTemplate), "/t/*.csv.kbt");
    // The first taker must leave the file in place, or the second would find nothing to print.
    EXPECT_EQ(requests.seen[0].request.m_nMoveProcessedFile, 0);
    EXPECT_EQ(HftU8(requests.seen[1].request.m_strTemplate), "/t/o*.kbt");
    EXPECT_EQ(requests.seen[1].request.m_nMoveProcessedFile, 1);
    EXPECT_EQ(HftU8(requests.seen[1].request.m_strArchiveFolder), dir / "qa/");

    // Starting again offers the files there once more, but this file was handed on already.
    requests.seen.clear();
    // The file is still in the folder, since the callback here moves nothing, so it is offered
    // again and has to be recognised as done.
    ASSERT_TRUE(monitor->StartQueue(q));
    HftPump([] { return false; }, 1200);
    EXPECT_TRUE(requests.seen.empty());

    // A stopped queue takes nothing.
    monitor->StopQueue(q);
    EXPECT_EQ(q->m_nState, 0);
    // No other queue or handler uses the folder, so its watch must end together with the queue.
    EXPECT_FALSE(monitor->GetWatcher().IsWatching(HftW(hot)));
    WriteText(hot + "/new.csv", "1");
    HftPump([] { return false; }, 900);
    EXPECT_TRUE(requests.seen.empty());
}

TEST_F(HotFolderTest, TaskFileThatCannotBeReadIsNeverReplaced)
{
    const std::string file = dir / "WorkFlowTask.xml";
    // The XML breaks off in the middle, so loading fails.
    WriteText(file, "<Scheduler><Queues><Queue>");
    EXPECT_FALSE(monitor->LoadTaskFile(HftW(file)));
    AddQueue({{"*.csv", false}});
    // Saving here would replace tasks that could not be read with the queues of this run. The
    // refusal belongs to this one path; saving elsewhere still works.
    EXPECT_FALSE(monitor->SaveTaskFile(HftW(file)));
    EXPECT_EQ(ReadText(file), "<Scheduler><Queues><Queue>");
    // Another file is written, and the queues stay for the running program.
    EXPECT_TRUE(monitor->SaveTaskFile(HftW(dir / "other.xml")));
    EXPECT_EQ(monitor->GetQueues().size(), 1u);
}

// The message box hook below is a plain function that cannot capture anything, so the texts it
// receives are kept in a global.
std::vector<std::string> g_hftMessages;

TEST_F(HotFolderTest, QueueOnAMissingFolderStaysStopped)
{
    CSchedulerQueue* q = AddQueue({{"*.csv", false}});
    q->m_strMonitorFolder = HftW(dir / "missing");
    g_hftMessages.clear();
    // Puts the previous hook back when the test is left, also when an ASSERT leaves it early.
    ScopedRestore<AfxMessageBoxHook> boxHook(&AfxGetMessageBoxHook, &AfxSetMessageBoxHook, [](LPCTSTR text, UINT) {
        g_hftMessages.push_back(CString(text).ToUtf8());
        return IDOK;
    });
    EXPECT_FALSE(monitor->StartQueue(q));
    AfxSetMessageBoxHook(nullptr);
    EXPECT_EQ(q->m_nState, 0);
    // Has to stop the test on failure, because the next line reads the first message.
    ASSERT_EQ(g_hftMessages.size(), 1u);
    EXPECT_EQ(g_hftMessages[0], "Create the folder monitor [" + dir / "missing" + "] failed!");
    // Deleting a started queue stops its watch first.
    q->m_strMonitorFolder = HftW(hot);
    ASSERT_TRUE(monitor->StartQueue(q));
    monitor->DeleteQueue(q);
    EXPECT_TRUE(monitor->GetQueues().empty());
    EXPECT_FALSE(monitor->GetWatcher().IsWatching(HftW(hot)));
}

// A link in a hot folder is never followed: the link itself goes to the error folder, what it
// points to is neither read nor moved; an error folder that is a link takes nothing. In a folder
// others may write to, a file of another user goes there too (rows that need another owner run
// as root only).
TEST_F(HotFolderTest, LinksAndOtherUsersFilesAreRefusedIntoError)
{
    // One log serves all rows, so its text grows from row to row.
    ScopedTestLog log;
    // A row describes what appears in the hot folder: a link or a plain file, its owner, whether
    // others may write to the folder, and whether the file must be refused. bErrorLink also puts a
    // link in place of the error folder.
    struct Case {
        const char* what;
        bool bLink;
        unsigned nOwner;  // 0: this user
        bool bShared;
        bool bRefused;
        bool bErrorLink = false;
    } const cases[] = {
        {"a link", true, 0, false, true},
        {"another user's file in a shared folder", false, 4242, true, true},
        {"another user's file in the user's own folder", false, 4242, false, false},
        {"the user's own file in a shared folder", false, 0, true, false},
        {"a link while the error folder is a link", true, 0, false, true, true},
    };
    StartHotFolder(u"*.csv");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Giving a file to another user takes root, so these rows are skipped for other users.
        if (c.nOwner && ::geteuid() != 0)
            continue;
        requests.seen.clear();
        ::chmod(hot.c_str(), c.bShared ? 0777 : 0755);
        // The number gives every row names of its own, so a message in the shared log or a file
        // from an earlier row cannot be taken for this one's.
        const std::string secret = dir / ("secret" + std::to_string(n) + ".csv");
        const std::string name = "in" + std::to_string(n++) + ".csv";
        // A plain file is made outside the hot folder and renamed into it once its mode and owner
        // are set, so the monitor does not see it half prepared. For a link this is the target,
        // which stays outside.
        const std::string made = c.bLink ? secret : dir / ("made-" + name);
        WriteText(made, "Name\nSecret\n");
        ::chmod(made.c_str(), 0600);
        if (c.nOwner) {
            ASSERT_EQ(::chown(made.c_str(), c.nOwner, c.nOwner), 0);
        }
        // Earlier rows may have filled the error folder, so it is moved aside; the error code
        // covers the case that there is none yet. Nothing undoes this afterwards, so the row has
        // to stay the last one.
        if (c.bErrorLink) {
            std::filesystem::create_directories(dir / "elsewhere");
            std::error_code ec;
            std::filesystem::rename(dir / "Error", dir / "Error-before", ec);
            std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "Error");
        }
        if (c.bLink)
            std::filesystem::create_symlink(secret, hot + "/" + name);
        else
            std::filesystem::rename(made, hot + "/" + name);
        // Finds the row's file in the error folder, where its name continues with "-(" after the
        // part before ".csv", such as "in0-(". A folder that does not exist yet gives an empty
        // list instead of an exception.
        auto inError = [&] {
            std::vector<std::string> names;
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(dir / "Error", ec))
                if (e.path().filename().string().starts_with(name.substr(0, name.size() - 4) + "-("))
                    names.push_back(e.path().string());
            return names;
        };
        if (c.bErrorLink) {
            const std::string said = "Failing: Hot folder: the file [" + hot + "/" + name +
                                     "] is a link; it is not printed (it could not be moved to [" + dir / "Error/" +
                                     "]).";
            // Nothing is moved or requested in this case, so the log line is the one sign that the
            // monitor has dealt with the link.
            ASSERT_TRUE(HftPump([&] { return log.Text().find(said) != std::string::npos; }, 5000)) << log.Text();
            EXPECT_TRUE(requests.seen.empty());
            // The link stays in the hot folder, and nothing was put through the other link into
            // its target.
            EXPECT_TRUE(std::filesystem::is_symlink(hot + "/" + name));
            EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
        } else if (c.bRefused) {
            ASSERT_TRUE(HftPump([&] { return inError().size() == 1; }, 5000)) << log.Text();
            HftPump([] { return false; }, 700);
            EXPECT_TRUE(requests.seen.empty());
            // symlink_status looks at the entry itself; following a link would answer for the
            // target instead.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(hot + "/" + name)));
            // What arrives must still be a link. A plain file here would mean that the target's
            // contents had been copied.
            EXPECT_EQ(std::filesystem::is_symlink(inError()[0]), c.bLink);
            EXPECT_NE(log.Text().find("Failing: Hot folder: the file [" + hot + "/" + name + "] " +
                                      (c.bLink ? "is a link" : "belongs to another user (4242) of the shared folder") +
                                      "; it is not printed and was moved to [" + dir / "Error/" + "]."),
                      std::string::npos)
                << log.Text();
        } else {
            ASSERT_TRUE(HftPump([&] { return !requests.seen.empty(); }, 5000)) << log.Text();
            EXPECT_EQ(HftU8(requests.seen[0].request.m_strDataFile), hot + "/" + name);
            EXPECT_TRUE(inError().empty());
        }
        // The target must still be in its place with the same text, whichever way the link was
        // refused.
        if (c.bLink) {
            EXPECT_EQ(ReadText(secret), "Name\nSecret\n");
        }
    }
    ::chmod(hot.c_str(), 0755);
}

}  // namespace
