// Print requests end to end on the private CUPS server: a data file dropped into a started
// queue is printed with the bundled sample template in batches and archived, a missing
// template sends it to the error folder, and a processor killed between two batches prints the
// request again from its start with the template's own data back in place.
#include "childframe.h"
#include "hotfolder.h"
#include "qvautomation.h"
#include "quorvantisdoc.h"

#include "sample_copy.h"

#include "../support/child_process.h"
#include "../support/event_pump.h"
#include "../support/tempfolder.h"

#include "barcode/pxbarcodeshapeex.h"
#include "manager/extabmodelmanager.h"
#include "print.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"
#include "winapp.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

CString AtW(const std::string& s) { return CString::FromUtf8(s); }

const char* const kAtChildVar = "QV_AUTOMATION_CHILD";

// The sample's shape classes are created by name: linked in through a reference.
const CRuntimeClass* const kAtSampleClasses[] = {RUNTIME_CLASS(CPXBarcodeShapeEx)};

QString AtRun(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool AtHaveCups()
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("QV_CUPS_DIR"))
        return false;
    for (const char* tool : {"pdfinfo", "lpstat"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

// The pages of each job that reached the PDF queue; a job's output is taken before the next
// one starts. A stop file makes the job of that number wait (the parent kills the process).
struct AtJobs {
    static inline QString out;
    static inline std::vector<int> pages;
    static inline int nJobs = 0;
    static inline int nStopAt = 0;
    static inline std::string stopMarker;
    static void TakeFinished()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 120000 &&
               !AtRun(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty())
            QThread::msleep(50);
        if (!QFile::exists(out))
            return;
        const QString info = AtRun(QStringLiteral("pdfinfo"), {out});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        pages.push_back(m.hasMatch() ? m.captured(1).toInt() : -1);
        QFile::remove(out);
    }
    static void Configure(CPrintInfo& info)
    {
        TakeFinished();
        if (++nJobs == nStopAt) {
            WriteText(stopMarker, "between batches");
            QThread::sleep(60);
        }
        info.m_bDirect = TRUE;
        info.m_pPD->SetDeviceName(u"qv-pdf");
    }
};

template <class Pred>
bool AtPump(Pred done, int nMilliseconds)
{
    return qv_test::PumpEventsUntil(done, nMilliseconds);
}

std::vector<std::string> AtFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file())
            names.push_back(e.path().filename().string());
    return names;
}

// The folders of one run: the template with its own data, the queue's folders, the request.
struct AtLayout {
    explicit AtLayout(const std::string& root) : root(root) {}
    std::string root;
    std::string Tmpl() const { return root + "/tmpl/sample.kbt"; }
    std::string OwnData() const { return root + "/tmpl/sample.csv"; }
    std::string Hot() const { return root + "/hot"; }
    std::string Archive() const { return root + "/archive/"; }
    std::string Error() const { return root + "/error/"; }
    std::string Request() const { return root + "/orders.csv"; }
    static std::string OrdersText()
    {
        return "Name,Order,Amount,City,Country\nZed One,Z-1,1.00,Bergen,Norway\nZed Two,Z-2,2.00,Turin,Italy\n"
               "Zed Three,Z-3,3.00,Nice,France\n";
    }
    // The sample copied, its data source made the copy beside it (never the original's).
    void Make() const
    {
        std::filesystem::create_directories(root + "/tmpl");
        std::filesystem::create_directories(Hot());
        CopySampleWithItsData(Tmpl());
        ASSERT_EQ(NamedData(), OwnData());
        WriteText(Request(), OrdersText());
    }
    // The data file the template file names.
    std::string NamedData() const
    {
        CExtTabModelManager check;
        if (!check.LoadFromFile(AtW(Tmpl())))
            return "not loaded: " + check.GetFileError().ToUtf8();
        if (!check.GetMainSource())
            return "no main source";
        return check.GetMainSource()->GetDataBase().strDbPath.ToUtf8();
    }
};

// A processor's share of it: the application with its document template, a main frame, the
// automation objects and one started queue whose task prints the template in batches of 2.
struct AtProcessor {
    AtProcessor(const AtLayout& layout, const std::string& taskFile)
    {
        ui::EnsureApplication();
        app.AddDocTemplate(new CMultiDocTemplate(0, RUNTIME_CLASS(CQuorvantisDoc), RUNTIME_CLASS(CChildFrame),
                                                 RUNTIME_CLASS(CQuorvantisView)));
        pMain = new CMDIFrameWnd;
        EXPECT_TRUE(pMain->LoadFrame(1));
        app.m_pMainWnd = pMain;
        automation = std::make_unique<CQvAutomation>();
        auto q = std::make_unique<CSchedulerQueue>();
        q->m_strQueueName = u"orders";
        q->m_strMonitorFolder = AtW(layout.Hot());
        q->m_strArchiveFolder = AtW(layout.Archive());
        q->m_strErrorFolder = AtW(layout.Error());
        auto t = std::make_unique<CSchedulerTask>();
        t->m_strName = u"print orders";
        t->m_strTaskFile = AtW(taskFile);
        t->m_strIncludeTrigger = u"*.csv";
        t->m_nSplitUsed = 1;
        t->m_nSplitSize = 2;
        q->AddTask(std::move(t));
        automation->GetMonitor().GetQueues().push_back(std::move(q));
        EXPECT_TRUE(automation->GetMonitor().StartQueue(automation->GetMonitor().GetQueues()[0].get()));
    }
    ~AtProcessor()
    {
        automation.reset();
        for (CDocTemplate* pTemplate : app.GetDocTemplates()) {
            POSITION pos = pTemplate->GetFirstDocPosition();
            std::vector<CDocument*> docs;
            while (pos)
                docs.push_back(pTemplate->GetNextDoc(pos));
            for (CDocument* pDoc : docs)
                pDoc->OnCloseDocument();
        }
        pMain->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    // Until the queue's folder is empty and the worker has moved the file.
    bool WaitForEnd(const AtLayout& layout, int nMilliseconds)
    {
        return AtPump([&] { return AtFiles(layout.Hot()).empty(); }, nMilliseconds);
    }

    CWinApp app;
    CMDIFrameWnd* pMain = nullptr;
    std::unique_ptr<CQvAutomation> automation;
};

void AtStartPrinting()
{
    AtJobs::out = qEnvironmentVariable("QV_CUPS_DIR") + QStringLiteral("/out/qv-pdf.out");
    AtJobs::TakeFinished();
    AtJobs::pages.clear();
    AtJobs::nJobs = 0;
    AfxSetPrintJobConfigure(&AtJobs::Configure);
}

TEST(AutomationCups, DroppedFileIsPrintedOnceInBatchesAndArchived)
{
    if (!AtHaveCups())
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    TempFolder dir;
    const AtLayout layout(dir.path());
    ASSERT_NO_FATAL_FAILURE(layout.Make());
    const std::string ownData = ReadText(layout.OwnData());
    AtStartPrinting();
    {
        AtProcessor proc(layout, layout.Tmpl());
        std::filesystem::copy_file(layout.Request(), layout.Hot() + "/orders.csv");
        ASSERT_TRUE(proc.WaitForEnd(layout, 90000));
        AtJobs::TakeFinished();
        AtPump([] { return false; }, 1500);  // nothing is printed twice
    }
    AfxSetPrintJobConfigure(nullptr);
    // Three records in batches of two: two jobs, the first twice as long as the second.
    ASSERT_EQ(AtJobs::pages.size(), 2u);
    EXPECT_GT(AtJobs::pages[1], 0);
    EXPECT_EQ(AtJobs::pages[0], 2 * AtJobs::pages[1]);
    const std::vector<std::string> archived = AtFiles(layout.Archive());
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_TRUE(archived[0].starts_with("orders-(")) << archived[0];
    EXPECT_EQ(ReadText(layout.Archive() + archived[0]), AtLayout::OrdersText());
    EXPECT_TRUE(AtFiles(layout.Error()).empty());
    EXPECT_EQ(ReadText(layout.OwnData()), ownData);
    EXPECT_EQ(layout.NamedData(), layout.OwnData());
}

TEST(AutomationCups, MissingTemplateSendsTheFileToTheErrorFolder)
{
    TempFolder dir;
    const AtLayout layout(dir.path());
    ASSERT_NO_FATAL_FAILURE(layout.Make());
    {
        AtProcessor proc(layout, dir / "tmpl/none.kbt");
        std::filesystem::copy_file(layout.Request(), layout.Hot() + "/orders.csv");
        ASSERT_TRUE(proc.WaitForEnd(layout, 30000));
    }
    const std::vector<std::string> failed = AtFiles(layout.Error());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(failed[0].starts_with("orders-(")) << failed[0];
    EXPECT_TRUE(AtFiles(layout.Archive()).empty());
}

// The processor of the next test, run as a child of the test program.
TEST(AutomationChild, Run)
{
    const char* pRoot = std::getenv(kAtChildVar);
    if (!pRoot)
        GTEST_SKIP() << "run by AutomationCups.KilledBetweenBatchesPrintsAgainFromTheStart";
    const AtLayout layout(pRoot);
    SetDataRoot(AtW(layout.root + "/data"));
    AtStartPrinting();
    AtJobs::nStopAt = std::atoi(std::getenv("QV_AUTOMATION_STOP_AT") ? std::getenv("QV_AUTOMATION_STOP_AT") : "0");
    AtJobs::stopMarker = layout.root + "/stopped";
    {
        AtProcessor proc(layout, layout.Tmpl());
        ASSERT_TRUE(proc.WaitForEnd(layout, 90000));
        AtJobs::TakeFinished();
    }
    AfxSetPrintJobConfigure(nullptr);
    std::ofstream pages(layout.root + "/pages.txt");
    for (int n : AtJobs::pages)
        pages << n << ' ';
}

TEST(AutomationCups, KilledBetweenBatchesPrintsAgainFromTheStart)
{
    if (!AtHaveCups())
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    TempFolder dir;
    const AtLayout layout(dir.path());
    ASSERT_NO_FATAL_FAILURE(layout.Make());
    const std::string ownData = ReadText(layout.OwnData());
    std::filesystem::copy_file(layout.Request(), layout.Hot() + "/orders.csv");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::vector<std::string> args = {self, "--gtest_filter=AutomationChild.Run"};
    const std::string root = std::string(kAtChildVar) + "=" + dir.path();
    // The child runs its one case whatever shard this program is.
    const std::vector<std::string> env = {root, "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"};

    // The first run is killed while its second batch waits to print.
    const pid_t first = StartProgram(args, [&] {
        std::vector<std::string> stopping = env;
        stopping.push_back("QV_AUTOMATION_STOP_AT=2");
        return stopping;
    }(), dir / "first.log");
    ASSERT_GT(first, 0);
    QElapsedTimer t;
    t.start();
    while (!std::filesystem::exists(dir / "stopped") && t.elapsed() < 90000)
        QThread::msleep(50);
    ASSERT_TRUE(std::filesystem::exists(dir / "stopped")) << ReadText(dir / "first.log");
    ::kill(first, SIGKILL);
    WaitProgram(first);
    EXPECT_EQ(AtFiles(layout.Hot()), std::vector<std::string>{"orders.csv"});
    EXPECT_TRUE(AtFiles(layout.Archive()).empty());
    EXPECT_EQ(layout.NamedData(), layout.OwnData());
    EXPECT_EQ(ReadText(layout.OwnData()), AtLayout::OrdersText());  // the request's data stands in
    AtJobs::out = qEnvironmentVariable("QV_CUPS_DIR") + QStringLiteral("/out/qv-pdf.out");
    AtJobs::TakeFinished();  // the first batch's job

    // The next start prints the request from its start.
    const pid_t second = StartProgram(args, env, dir / "second.log");
    ASSERT_EQ(WaitProgram(second, 150000), 0) << ReadText(dir / "second.log");
    const std::string pages = ReadText(dir / "pages.txt");
    int a = 0, b = 0;
    ASSERT_EQ(std::sscanf(pages.c_str(), "%d %d", &a, &b), 2) << pages;
    EXPECT_GT(b, 0);
    EXPECT_EQ(a, 2 * b);
    EXPECT_EQ(AtFiles(layout.Archive()).size(), 1u);
    EXPECT_TRUE(AtFiles(layout.Hot()).empty());
    EXPECT_EQ(layout.NamedData(), layout.OwnData());
    EXPECT_EQ(ReadText(layout.OwnData()), ownData);
}

}  // namespace
