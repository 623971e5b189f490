// The print-request worker's steps around the program's document work: the template named
// after the data file, and where the data file ends for each outcome.
#include "printrequestworker.h"

#include "printserverlink.h"
#include "profilekeys.h"
#include "profilestore.h"
#include "registry.h"

#include "nettest_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(PrintRequestWorkerTest, TemplateNamedAfterTheDataFile)
{
    struct Case {
        const char16_t* data;
        const char16_t* tmpl;
    } const cases[] = {
        {u"/in/orders.txt", u"/in/orders.kbt"},
        {u"/in/x.txt.d/orders", u"/in/x.txt.d/orders.kbt"},
        {u"/in/a.b.csv", u"/in/a.b.kbt"},
        {u"/in/noext", u"/in/noext.kbt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplatePathForDataFile(c.data), CString(c.tmpl)) << CString(c.data).ToUtf8();
}

// Installs a host for one test, restored on every way out.
struct PrtHostGuard {
    explicit PrtHostGuard(CPrintRequestHost* pHost) { SetPrintRequestHost(pHost); }
    ~PrtHostGuard() { SetPrintRequestHost(nullptr); }
};

struct PrtHost : CPrintRequestHost {
    int nResult = resultPrinted;
    CString strTemplate;
    CString strReason;  // the failure's reason it gives once asked
    int PrintWithData(const CPrintItem&, const CString& strTmpl) override
    {
        strTemplate = strTmpl;
        return nResult;
    }
    CString TakeFailureReason() override
    {
        CString strTaken = strReason;
        strReason.Empty();
        return strTaken;
    }
};

TEST(PrintRequestWorkerTest, EveryOutcomeEndsInArchiveOrError)
{
    ScopedTestLog log;
    PrtHost host;
    SetPrintRequestHost(&host);
    struct Case {
        int nResult;
        int nMove;
        const char* folder;  // where the file ends: "archive", "error" or "in"
        const char* logged;  // part of the log line, "" for none
        const char* reason = nullptr;  // the host's reason of the outcome
        bool bLink = false;            // the data file a link when its turn comes (links refused)
        const char* roots = nullptr;   // the request roots, below the case's folder (paths outside refused)
    } const cases[] = {
        {CPrintRequestHost::resultPrinted, 1, "archive", ""},
        {CPrintRequestHost::resultTemplateNotOpen, 1, "error", "Failing: Print request: the template ["},
        {CPrintRequestHost::resultSwitchFailed, 1, "error", "could not be switched"},
        {CPrintRequestHost::resultPrintFailed, 1, "error", "failed."},
        {CPrintRequestHost::resultOwnData, 1, "in", "is the template's own data"},
        {CPrintRequestHost::resultPrinted, 0, "in", ""},
        {CPrintRequestHost::resultPrintFailed, 0, "in", "failed."},
        {CPrintRequestHost::resultStopped, 1, "in", "stays for the next start."},
        {CPrintRequestHost::resultMissing, 1, "in", "does not exist or has been deleted; skipped."},
        {CPrintRequestHost::resultUnreadable, 1, "error", "cannot be read as data"},
        {CPrintRequestHost::resultNoRecords, 1, "error", "holds no record."},
        {CPrintRequestHost::resultWrongFields, 1, "error", "lacks fields the template ["},
        {CPrintRequestHost::resultPathMoved, 1, "error", "leads elsewhere than when the request was accepted"},
        // The host's own reason of a failure reaches the log; a print that went well asks none.
        {CPrintRequestHost::resultPrintFailed, 1, "error", "failed: the queue refused the job", "the queue refused the job"},
        {CPrintRequestHost::resultPrinted, 1, "archive", "", "not asked"},
        // A data file that became a link: neither printed nor moved.
        {CPrintRequestHost::resultPrinted, 1, "in", "is a link now; it is neither read nor moved.", nullptr, true},
        // Paths held to the request roots: printed inside them, neither printed nor moved outside.
        {CPrintRequestHost::resultPrinted, 1, "archive", "", nullptr, false, "."},
        {CPrintRequestHost::resultPrinted, 1, "in",
         "now leads outside the request roots (a link stands in its place); it is neither read nor moved.", nullptr,
         false, "elsewhere"},
    };
    // The request roots are a setting: the settings of this test only.
    TempFolder settings;
    SetSettingsRoot(CString::FromUtf8(settings.path()));
    SetProfileRegistryKey(u"Corvane Software");
    SetProfileAppName(u"Quorvantis");
    struct Settings {
        ~Settings()
        {
            SetSettingsRoot(CString());
            SetProfileRegistryKey(CString());
            SetProfileAppName(CString());
        }
    } const restore;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        TempFolder dir;
        std::filesystem::create_directories(dir / "in");
        const std::string data = dir / "in/jobs.csv";
        if (c.bLink) {
            WriteText(dir / "elsewhere.csv", "Name\nA\n");
            std::filesystem::create_symlink(dir / "elsewhere.csv", data);
        } else {
            WriteText(data, "Name\nA\n");
        }
        host.strTemplate.Empty();
        host.strReason = c.reason ? CString::FromUtf8(c.reason) : CString();
        CPrintItem item;
        item.nPathRule = c.bLink ? CPrintItem::pathsNoLinks : c.roots ? CPrintItem::pathsInRoots : CPrintItem::pathsAsGiven;
        if (c.roots) {
            std::filesystem::create_directories(dir / c.roots);
            CProfileStore().WriteProfileString(ProfileKeys::Setting, NetKeys::RequestRoots,
                                               CString::FromUtf8(dir / c.roots));
        }
        item.strDataFile = CString::FromUtf8(data);
        item.strArchiveFolder = CString::FromUtf8(dir / "archive/");
        item.strErrorFolder = CString::FromUtf8(dir / "error/");
        item.nMoveProcessedFile = c.nMove;
        host.nResult = c.nResult;
        const std::string before = log.Text();
        EXPECT_EQ(CPrintRequestWorker::ProcessRequest(item), 100);
        const bool bRefused = std::string(c.logged).ends_with("it is neither read nor moved.");
        EXPECT_EQ(host.strTemplate.ToUtf8(), bRefused ? std::string() : dir / "in/jobs.kbt");
        if (c.reason && c.nResult == CPrintRequestHost::resultPrinted)
            EXPECT_EQ(host.strReason, CString::FromUtf8(c.reason));
        int nFiles = 0;
        for (const char* f : {"archive", "error", "in"}) {
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(dir / f, ec)) {
                ++nFiles;
                EXPECT_EQ(std::string(f), c.folder) << e.path();
                if (std::string(f) != "in") {
                    EXPECT_TRUE(e.path().filename().string().starts_with("jobs-(")) << e.path();
                }
            }
        }
        EXPECT_EQ(nFiles, 1);
        const std::string added = log.Text().substr(before.size());
        if (*c.logged)
            EXPECT_NE(added.find(c.logged), std::string::npos) << added;
        else
            EXPECT_EQ(added.find("Failing"), std::string::npos) << added;
        ++n;
    }
    SetPrintRequestHost(nullptr);
}

// Requests an earlier run accepted: the queued ones come back whole and in order, the one cut
// off while printing goes to its error folder with its line; a live run's entries are left.
TEST(PrintRequestJournalTest, ARestartRequeuesWhatWaitedAndFailsWhatWasPrinting)
{
    ScopedTestLog log;
    TempFolder dir;
    std::filesystem::create_directories(dir / "in");
    const CString folder = CString::FromUtf8(dir / "journal");
    auto item = [&](const std::string& name) {
        CPrintItem it;
        it.strTemplate = CString::FromUtf8(dir / "t\\x\nline.kbt");
        it.strDataFile = CString::FromUtf8(dir / ("in/" + name));
        it.strArchiveFolder = CString::FromUtf8(dir / "archive/");
        it.strErrorFolder = CString::FromUtf8(dir / "error/");
        it.nSplitPrint = 1;
        it.nRecordsPerBatch = 7;
        it.nMoveProcessedFile = 1;
        WriteText(dir / ("in/" + name), "Name\nA\n");
        return it;
    };
    const CPrintItem a = item("a.csv"), b = item("b.csv"), c = item("c.csv");
    // An earlier run (a process that has ended): a and c queued, b printing.
    const pid_t pid = ::fork();
    if (pid == 0) {
        CPrintRequestJournal earlier(folder);
        const bool bOk = !earlier.Add(a).IsEmpty() && earlier.MarkPrinting(earlier.Add(b)) && !earlier.Add(c).IsEmpty();
        ::_exit(bOk ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_EQ(status, 0);
    // Another run that is still going: its entry stays its own.
    const CPrintItem d = item("d.csv");
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t live = ::fork();
    if (live == 0) {
        ::close(release[1]);
        CPrintRequestJournal other(folder);
        const char c = other.Add(d).IsEmpty() ? 'x' : 'y';
        char got = 0;
        const bool bOk = ::write(ready[1], &c, 1) == 1 && ::read(release[0], &got, 1) >= 0;
        ::_exit(bOk ? 0 : 1);
    }
    struct Release {
        int fd;
        pid_t pid;
        ~Release()
        {
            ::close(fd);
            int st = 0;
            ::waitpid(pid, &st, 0);
        }
    } const letGo{release[1], live};
    ::close(ready[1]);
    ::close(release[0]);
    char added = 0;
    const ssize_t nRead = ::read(ready[0], &added, 1);
    ::close(ready[0]);
    ASSERT_EQ(nRead, 1);
    EXPECT_EQ(added, 'y');
    CPrintRequestJournal journal(folder);
    const CString strOwn = journal.Add(item("own.csv"));
    ASSERT_FALSE(strOwn.IsEmpty());

    std::vector<CPrintItem> requeued;
    EXPECT_EQ(journal.Recover([&](const CPrintItem& it) { requeued.push_back(it); }), 3);
    ASSERT_EQ(requeued.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const CPrintItem& want = i == 0 ? a : c;
        EXPECT_EQ(requeued[i].strTemplate, want.strTemplate);
        EXPECT_EQ(requeued[i].strDataFile, want.strDataFile);
        EXPECT_EQ(requeued[i].strArchiveFolder, want.strArchiveFolder);
        EXPECT_EQ(requeued[i].strErrorFolder, want.strErrorFolder);
        EXPECT_EQ(requeued[i].nSplitPrint, 1);
        EXPECT_EQ(requeued[i].nRecordsPerBatch, 7);
        EXPECT_EQ(requeued[i].nMoveProcessedFile, 1);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "in/a.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir / "in/b.csv"));
    std::vector<std::string> errors;
    for (const auto& e : std::filesystem::directory_iterator(dir / "error"))
        errors.push_back(e.path().filename().string());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("b-(")) << errors[0];
    EXPECT_NE(log.Text().find("stopped while it printed the data file [" + (dir / "in/b.csv") + "]"), std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("taken again after a restart.Template[-" + a.strTemplate.ToUtf8() + "-].Data[-" +
                              a.strDataFile.ToUtf8()),
              std::string::npos)
        << log.Text();
    // Only this run's own entry is left, and a second start finds nothing more.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir / "journal"))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left.size(), 2u);
    EXPECT_NE(std::find(left.begin(), left.end(), strOwn.ToUtf8() + ".request"), left.end());
    EXPECT_TRUE(std::filesystem::exists(dir / "in/d.csv"));
    EXPECT_EQ(CPrintRequestJournal(folder).Recover([](const CPrintItem&) {}), 0);
}

// Entries of an earlier run come back field for field, whatever their texts hold; an entry cut
// short is removed with its line, and one that was printing without a file to move says so.
TEST(PrintRequestJournalTest, EntriesComeBackFieldForFieldAndBrokenOnesGoWithTheirLine)
{
    ScopedTestLog log;
    TempFolder dir;
    const CString folder = CString::FromUtf8(dir / "journal");
    struct Row {
        const char* text;  // in every path
        int nSplit, nBatch, nMove, nRule;
    } const rows[] = {
        {"plain", 0, 1, 0, CPrintItem::pathsAsGiven},
        {"cr\rlf\r\nand\\slash", 1, 250, 1, CPrintItem::pathsInRoots},
        {"trailing\\", 2, 0, 1, CPrintItem::pathsNoLinks},
        {"\\n not a line end", 0, 7, 0, CPrintItem::pathsNoLinks},
    };
    std::vector<CPrintItem> items;
    for (const Row& row : rows) {
        CPrintItem it;
        const std::string text = row.text;
        it.strTemplate = CString::FromUtf8(dir / ("t-" + text + ".kbt"));
        it.strDataFile = CString::FromUtf8(dir / ("d-" + text + ".csv"));
        it.strArchiveFolder = CString::FromUtf8(dir / ("a-" + text + "/"));
        it.strErrorFolder = CString::FromUtf8(dir / ("e-" + text + "/"));
        it.nSplitPrint = row.nSplit;
        it.nRecordsPerBatch = row.nBatch;
        it.nMoveProcessedFile = row.nMove;
        it.nPathRule = row.nRule;
        items.push_back(it);
    }
    const std::string printing = dir / "gone.csv";
    const pid_t pid = ::fork();
    if (pid == 0) {
        CPrintRequestJournal earlier(folder);
        bool bOk = true;
        for (const CPrintItem& it : items)
            bOk = bOk && !earlier.Add(it).IsEmpty();
        CPrintItem cut;
        cut.strDataFile = CString::FromUtf8(printing);
        bOk = bOk && earlier.MarkPrinting(earlier.Add(cut));
        ::_exit(bOk ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_EQ(status, 0);
    // An entry cut short, as an earlier run of another process would have left it.
    const std::string broken = dir / "journal/00000000000000000001-999999999-1-00000001.request";
    WriteText(broken, "queued\n" + (dir / "t.kbt") + "\n");
    std::vector<CPrintItem> requeued;
    EXPECT_EQ(CPrintRequestJournal(folder).Recover([&](const CPrintItem& it) { requeued.push_back(it); }),
              static_cast<int>(items.size()) + 2);
    ASSERT_EQ(requeued.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(requeued[i].strTemplate, items[i].strTemplate);
        EXPECT_EQ(requeued[i].strDataFile, items[i].strDataFile);
        EXPECT_EQ(requeued[i].strArchiveFolder, items[i].strArchiveFolder);
        EXPECT_EQ(requeued[i].strErrorFolder, items[i].strErrorFolder);
        EXPECT_EQ(requeued[i].nSplitPrint, items[i].nSplitPrint);
        EXPECT_EQ(requeued[i].nRecordsPerBatch, items[i].nRecordsPerBatch);
        EXPECT_EQ(requeued[i].nMoveProcessedFile, items[i].nMoveProcessedFile);
        EXPECT_EQ(requeued[i].nPathRule, items[i].nPathRule);
    }
    EXPECT_NE(log.Text().find("Print request journal: the entry [" + broken + "] names no data file; removed."),
              std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("stopped while it printed the data file [" + printing +
                              "] with the template []; its records may be printed in part. The file was not moved."),
              std::string::npos)
        << log.Text();
    std::error_code ec;
    EXPECT_EQ(std::filesystem::directory_iterator(dir / "journal", ec), std::filesystem::directory_iterator());
}

// A request's entry lives from its acceptance to its end: marked when its printing starts and
// removed whatever the outcome, except a stop of the program, which leaves it for next time.
TEST(PrintRequestJournalTest, AnEntryEndsWithItsRequestUnlessTheProgramStops)
{
    ScopedTestLog log;
    PrtHost host;
    const PrtHostGuard guard(&host);
    struct Case {
        int nResult;
        bool bKept;
    } const cases[] = {
        {CPrintRequestHost::resultPrinted, false},
        {CPrintRequestHost::resultPrintFailed, false},
        {CPrintRequestHost::resultMissing, false},
        {CPrintRequestHost::resultStopped, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nResult);
        TempFolder dir;
        auto pJournal = std::make_shared<CPrintRequestJournal>(CString::FromUtf8(dir / "journal"));
        CPrintItem item;
        item.strDataFile = CString::FromUtf8(dir / "jobs.csv");
        item.pJournal = pJournal;
        item.strJournalId = pJournal->Add(item);
        const std::string entry = dir / ("journal/" + item.strJournalId.ToUtf8() + ".request");
        ASSERT_TRUE(std::filesystem::exists(entry));
        EXPECT_EQ(ReadText(entry).substr(0, 7), "queued\n");
        item.NotePrintingStarts();
        EXPECT_EQ(ReadText(entry).substr(0, 9), "printing\n");
        host.nResult = c.nResult;
        CPrintRequestWorker::ProcessRequest(item);
        EXPECT_EQ(std::filesystem::exists(entry), c.bKept);
    }
}

}  // namespace
