// Every way the processor runs a job against every way the job can fail, through the program's
// own start-up and the private CUPS server: the user or the caller is told the reason, nothing
// is archived or recorded as printed that was not, the input files are intact and no temporary
// is left. One processor serves every row.
#include "processor_end.h"
#include "mainframe.h"
#include "processorapp.h"
#include "qvautomation.h"
#include "quorvantisdoc.h"
#include "quorvantisview.h"

#include "sample_copy.h"

#include "../net/nettest_support.h"
#include "../support/event_pump.h"
#include "../support/free_port.h"
#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"
#include "../support/u8text.h"

#include "autoprintdlg.h"
#include "express/pxexpressdata.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "scripthost.h"
#include "shape/fodrawshape.h"
#include "hotfolder.h"
#include "languagedlg.h"
#include "print.h"
#include "pxexportdialogs.h"
#include "programfolders.h"
#include "registry.h"
#include "runworkflowdlg.h"
#include "schedulerqueue.h"
#include "shellopen.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace failure_table {

namespace fs = std::filesystem;

// The first four ways take a data file from a folder and are judged by whether it ends in Archive
// or Error. The other five start from a command in the main window and are judged by their message
// boxes, the log and the files they write. The test names the interactive ways one by one, so a
// new value counts as a folder way until it is added to bInteractive.
enum class Way { PrintRequest, BatchPrint, HotFolder, SchedulerQueue, InteractivePrint, Preview, ImageExport, HtmlExport, TextExport };
// The two MidJob faults are armed in MidJob::fault and strike while the work runs. The others are
// prepared before it starts, in the files, the queue or the script time limit.
enum class Fault { FieldMissing, QueueDisabled, QueueDeletedMidJob, DataChangedMidJob, TemplateUnreadable, ScriptStopped,
                   CodePageUnknown };

// Goes into the trace of each row, so a failed check names its cell. The switch has no default,
// which lets a compiler warn about a new value that has no text here; such a value would come out
// as "?".
const char* WayName(Way w)
{
    switch (w) {
    case Way::PrintRequest: return "print request";
    case Way::BatchPrint: return "batch print (a request printed in batches of 3)";
    case Way::Preview: return "preview";
    case Way::ImageExport: return "image export";
    case Way::HtmlExport: return "HTML export";
    case Way::TextExport: return "text export";
    case Way::HotFolder: return "hot folder";
    case Way::SchedulerQueue: return "scheduler queue";
    case Way::InteractivePrint: return "interactive print";
    }
    return "?";
}

const char* FaultName(Fault f)
{
    switch (f) {
    case Fault::FieldMissing: return "a bound field missing";
    case Fault::QueueDisabled: return "the queue disabled";
    case Fault::QueueDeletedMidJob: return "the queue deleted mid-job";
    case Fault::DataChangedMidJob: return "the data file changed during the job";
    case Fault::TemplateUnreadable: return "the template unreadable";
    case Fault::ScriptStopped: return "a script stopped at its time limit";
    case Fault::CodePageUnknown: return "a code page this system cannot write";
    }
    return "?";
}

// One row of the table. The reason is looked for as a substring of the row's log lines and boxes
// together, so an empty reason matches any text and leaves the verdict to the other checks. A row
// with notHere set is recorded in the test's properties and not run.
struct Cell {
    Way way;
    Fault fault;
    // What the log line, reply or box must say.
    const char* reason;
    // Set for a cell that cannot happen in this way: why.
    const char* notHere = nullptr;
};

// The rows. The faults not listed here have their cells elsewhere: a full disk (nothing the
// job prints is written to the local disk: the job streams to CUPS; the exports and the tools
// on a full disk are the whole-file writers' and the programs' tables), a script stopped by
// its memory limit (PrintedJobs.AJobWhoseScriptsKeepBeingStoppedEndsWithTheReason: each such
// stop builds gigabytes; the time limit's rows are here, at a short limit) and the program
// killed mid-job (UnattendedProgram.KilledWhilePrintingLosesNoRequest: a processor of its own
// is killed, which this table's one processor cannot be).
const Cell kCells[] = {
    {Way::PrintRequest, Fault::FieldMissing, "lacks the fields [Order, Country]"},
    {Way::PrintRequest, Fault::QueueDisabled, "not accepting jobs"},
    {Way::PrintRequest, Fault::QueueDeletedMidJob, "The print job could not be completed"},
    {Way::PrintRequest, Fault::DataChangedMidJob, ""},
    {Way::PrintRequest, Fault::TemplateUnreadable, "does not open"},
    {Way::PrintRequest, Fault::ScriptStopped, "scripts of the template were stopped: Script stopped: it ran longer than"},
    {Way::BatchPrint, Fault::FieldMissing, "lacks the fields [Order, Country]"},
    {Way::BatchPrint, Fault::QueueDisabled, "not accepting jobs"},
    {Way::BatchPrint, Fault::QueueDeletedMidJob, "The print job could not be completed"},
    {Way::BatchPrint, Fault::DataChangedMidJob, ""},
    {Way::BatchPrint, Fault::TemplateUnreadable, "does not open"},
    {Way::BatchPrint, Fault::ScriptStopped, "scripts of the template were stopped: Script stopped: it ran longer than"},
    {Way::HotFolder, Fault::FieldMissing, "lacks the fields [Order, Country]"},
    {Way::HotFolder, Fault::QueueDisabled, "not accepting jobs"},
    {Way::HotFolder, Fault::QueueDeletedMidJob, "The print job could not be completed"},
    {Way::HotFolder, Fault::DataChangedMidJob, ""},
    {Way::HotFolder, Fault::TemplateUnreadable, "",
     "the hot folder prints the template open in its view: its file is not read again"},
    {Way::HotFolder, Fault::ScriptStopped, "scripts of the template were stopped: Script stopped: it ran longer than"},
    {Way::SchedulerQueue, Fault::FieldMissing, "lacks the fields [Order, Country]"},
    {Way::SchedulerQueue, Fault::QueueDisabled, "not accepting jobs"},
    {Way::SchedulerQueue, Fault::QueueDeletedMidJob, "The print job could not be completed"},
    {Way::SchedulerQueue, Fault::DataChangedMidJob, ""},
    {Way::SchedulerQueue, Fault::TemplateUnreadable, "does not open"},
    {Way::SchedulerQueue, Fault::ScriptStopped, "scripts of the template were stopped: Script stopped: it ran longer than"},
    {Way::InteractivePrint, Fault::FieldMissing, "The data has no field [Order], [Country] that the template is bound to"},
    {Way::InteractivePrint, Fault::QueueDisabled, "not accepting jobs"},
    {Way::InteractivePrint, Fault::QueueDeletedMidJob, "The print job could not be completed"},
    {Way::InteractivePrint, Fault::DataChangedMidJob, ""},
    {Way::InteractivePrint, Fault::TemplateUnreadable, "",
     "a print runs on a template already open: its file is not read again (opening one is the open command's)"},
    {Way::InteractivePrint, Fault::ScriptStopped, "scripts of the template were stopped: Script stopped: it ran longer than"},
    {Way::Preview, Fault::FieldMissing, "The data has no field [Order], [Country] that the template is bound to"},
    {Way::Preview, Fault::ScriptStopped, "",
     "the preview draws a page when it is shown and records nothing: a stopped script's text shows its reason there"},
    {Way::Preview, Fault::QueueDisabled, "", "the preview draws into images: no queue"},
    {Way::Preview, Fault::QueueDeletedMidJob, "", "the preview draws into images: no queue"},
    {Way::Preview, Fault::DataChangedMidJob, "", "the preview records nothing; its pages are drawn from the loaded records"},
    {Way::Preview, Fault::TemplateUnreadable, "", "the preview runs on a template already open"},
    {Way::ImageExport, Fault::FieldMissing, "The data has no field [Order], [Country] that the template is bound to"},
    {Way::ImageExport, Fault::ScriptStopped, "scripts of the template were stopped: Script stopped: it ran longer than"},
    {Way::ImageExport, Fault::QueueDisabled, "", "an export writes files: no queue"},
    {Way::ImageExport, Fault::QueueDeletedMidJob, "", "an export writes files: no queue"},
    {Way::ImageExport, Fault::DataChangedMidJob, "", "the programs' DataChangeTest draws the same pages"},
    {Way::ImageExport, Fault::TemplateUnreadable, "", "an export runs on a template already open"},
    {Way::HtmlExport, Fault::FieldMissing, "The data has no field [Order], [Country] that the template is bound to"},
    {Way::HtmlExport, Fault::ScriptStopped, "scripts of the template were stopped: Script stopped: it ran longer than"},
    {Way::HtmlExport, Fault::QueueDisabled, "", "an export writes files: no queue"},
    {Way::HtmlExport, Fault::QueueDeletedMidJob, "", "an export writes files: no queue"},
    {Way::HtmlExport, Fault::DataChangedMidJob, "", "the programs' DataChangeTest draws the same pages"},
    {Way::HtmlExport, Fault::TemplateUnreadable, "", "an export runs on a template already open"},
    // The workflow's message texts: the template read is the step's text template (the
    // template itself is already open).
    {Way::TextExport, Fault::FieldMissing, "The data has no field [Order], [Country] that the template is bound to"},
    {Way::TextExport, Fault::ScriptStopped, "scripts of the template were stopped: Script stopped: it ran longer than"},
    {Way::TextExport, Fault::QueueDisabled, "", "an export writes files: no queue"},
    {Way::TextExport, Fault::QueueDeletedMidJob, "", "an export writes files: no queue"},
    {Way::TextExport, Fault::DataChangedMidJob, ""},
    {Way::TextExport, Fault::TemplateUnreadable, "Cannot read the message template"},
    // Only the message texts are written in a code page: a template made where ISCII is known,
    // its text template read by its byte order mark.
    {Way::TextExport, Fault::CodePageUnknown, "the code page cannot be used"},
};

// The result tells whether the condition came true in time. With a condition that is never true
// the call is a plain wait during which the program's events still run.
template <class Pred>
bool Pump(Pred done, int nMilliseconds)
{
    return qv_test::PumpEventsUntil(done, nMilliseconds);
}

// The error code keeps a missing folder from throwing: it gives an empty list, just like an empty
// folder, which matters because Error or Archive may not exist yet. A directory is listed in no
// fixed order, so the names are sorted to let them be compared with a literal list.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives what the command writes to its standard output; its error output is included only where
// the command itself redirects it. The command runs in a shell that inherits the environment,
// which is how $CUPS_SERVER in the callers' strings gets its value. Reading goes on to the end of
// the output, and pclose then waits for the command to end.
std::string Shell(const std::string& command)
{
    std::string text;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            text.append(buf, n);
        ::pclose(p);
    }
    return text;
}

// Takes both line endings and drops blank lines, so counts made with it are counts of lines that
// hold text. For "a\r\n\r\nb" the first line loses its \r, the second becomes empty and is
// dropped, and the last is kept although no newline ends it: the result is "a" and "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t nStart = 0;
    while (nStart < text.size()) {
        std::size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        std::string line = text.substr(nStart, nEnd - nStart);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        // After a last line without a newline, nEnd equals the size, so this start lies beyond the
        // text and ends the loop.
        nStart = nEnd + 1;
    }
    return lines;
}

// A field counts only when a semicolon closes it: "a;;b;" gives "a", "" and "b", while in "a;b;c"
// the "c" is dropped. Empty fields keep their place, and the history checks rely on that because
// they address fields by index.
std::vector<std::string> Items(const std::string& line)
{
    std::vector<std::string> items;
    std::size_t nStart = 0;
    for (std::size_t n; (n = line.find(';', nStart)) != std::string::npos; nStart = n + 1)
        items.push_back(line.substr(nStart, n - nStart));
    return items;
}

// The job's print loop pumps events between its pages: the fault strikes after the given
// number of pages, while the job runs.
struct MidJob {
    // The state is static because the print hook is a plain function pointer with nothing to carry
    // a row's values. The test fills it in before each row's job starts, and Configure reads it
    // when the job asks for its settings.
    static inline int nQueue = 0;
    static inline std::string queue;
    // Empty means that no fault is armed. Whoever runs it empties it first, so one arming strikes
    // at most once.
    static inline std::function<void()> fault;
    static inline int nAfterPumps = 2;
    // Counts down by queueing itself on the application, so a step happens when the running job
    // pumps events. A plain call would strike before the job had begun. With nLeft 2 the first
    // queued call sees 2 and queues another with 1, and that second call strikes.
    static void After(int nLeft)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [nLeft] {
                // The fault is tested when the countdown ends, not when it starts, since the row
                // may have finished and cleared it by then. The exchange empties it before it
                // runs, so neither a second countdown nor events handled inside the fault can
                // strike again.
                if (nLeft > 1)
                    After(nLeft - 1);
                else if (fault)
                    std::exchange(fault, nullptr)();
            },
            Qt::QueuedConnection);
    }
    // Installed as the print job hook, it points the job at the row's queue and starts the
    // countdown if a fault is armed. Should it be called again while the fault is still armed,
    // another countdown begins, but the first to finish takes the fault and the rest find nothing
    // to do.
    static void Configure(CPrintInfo& info)
    {
        ++nQueue;
        // A direct print skips the print dialog, which no script in the table is prepared to fill
        // in.
        info.m_bDirect = TRUE;
        info.m_pPD->m_strOutputFile.Empty();
        info.m_pPD->SetDeviceName(W(queue));
        if (fault)
            After(nAfterPumps);
    }
};

// Holds the one processor and everything it is pointed at: its folders, port, log and queues. The
// test body calls Start once, after SetUp has moved the settings and data roots, and TearDown ends
// the processor before it puts the roots back.
class FailureTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both variables are needed: CUPS_SERVER addresses the server in the command lines, and
        // QV_CUPS_DIR holds the PPD file and the folder the queues print into.
        if (!std::getenv("CUPS_SERVER") || !std::getenv("QV_CUPS_DIR"))
            GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
        m_cups = std::getenv("QV_CUPS_DIR");
        ui::EnsureApplication();
        m_strOldSettings = GetSettingsRoot();
        SetSettingsRoot(W(m_dir / "config"));
        SetDataRoot(W(m_dir / "data"));
        SetModuleFolder(W(m_dir.path()));
        // The reasons in the table are literal texts, so the language is fixed before the program
        // starts. The settings root has to be moved before this.
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
        m_nPort = FreePort();
        ASSERT_GT(m_nPort, 0);
        // Set last. A skipped SetUp leaves it false, and googletest still calls TearDown, which
        // then has no processor to end and no roots to put back.
        m_bStarted = true;
    }
    void TearDown() override
    {
        if (!m_bStarted)
            return;
        // The processor ends first, while its roots still point into the temporary folder and its
        // queues still exist. Taking either away earlier would pull them from under a running
        // program.
        EndProcessor(m_pApp);
        AfxSetPrintJobConfigure(nullptr);
        MidJob::fault = nullptr;
        // The list still holds the queues that a row deleted in the middle of its job. Deleting
        // those again fails, and that message is thrown away.
        for (const std::string& q : m_queues)
            Shell("lpadmin -h \"$CUPS_SERVER\" -x " + q + " 2>/dev/null");
        SetModuleFolder(CString());
        SetDataRoot(CString());
        SetSettingsRoot(m_strOldSettings);
    }

    // The program's own start without a screen; its print server starts with it.
    CMainFrame* Start()
    {
        // The registry key has to be set before the first value is written, because it decides
        // where the values go, and all of them have to be there before InitInstance runs.
        // RequestRoots is the temporary folder, under which the rows keep their templates, data
        // and result folders.
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
        m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
        m_pApp->WriteProfileInt(u"Setting", u"AutoStart", 1);
        m_pApp->WriteProfileInt(u"Setting", u"ServerPort", m_nPort);
        m_pApp->WriteProfileInt(u"Setting", HotFolderKeys::SettleTime, 200);
        m_pApp->WriteProfileString(u"Setting", u"RequestRoots", W(m_dir.path()));
        // An ASSERT cannot be used in a function that returns a value, so a failed start is noted
        // here and the test itself stops if there is no frame.
        EXPECT_TRUE(m_pApp->InitInstance());
        return GetMainFrame();
    }

    // A PDF file queue of the row's own.
    std::string NewQueue(int nRow)
    {
        // The row number makes the name unique, so a queue that one row disabled or deleted cannot
        // disturb the next. The -E after -p makes the new queue enabled and accepting, which the
        // disabled row then reverses.
        const std::string q = "ft-" + std::to_string(nRow);
        Shell("lpadmin -h \"$CUPS_SERVER\" -p " + q + " -E -v file://" + m_cups + "/out/" + q + ".out -P " + m_cups +
              "/qv-pdf.ppd 2>&1");
        m_queues.push_back(q);
        return q;
    }
    // The file lies under the data root that SetUp moved, so it holds this test's jobs. It grows
    // from row to row, and a row has to skip the lines that were there before it.
    std::string HistoryText() const { return ReadText(m_dir / "data/Corvane Software/Pellarion/History/WenselPrintLog.txt"); }

    ScopedTestLog m_log;
    // Members are destroyed in the reverse of their order, so the folder outlives m_pApp, which is
    // declared last.
    TempFolder m_dir;
    std::string m_cups;
    CString m_strOldSettings;
    int m_nPort = 0;
    bool m_bStarted = false;
    std::vector<std::string> m_queues;
    std::unique_ptr<CProcessorApp> m_pApp;
};

std::string SampleData()
{
    return ReadText(std::string(QV_SOURCE_DIR) + "/examples/sample.csv");
}

// The sample's data without the columns Order and Country (its template binds Order).
std::string WithoutOrderAndCountry()
{
    // Keeps columns 0, 2 and 3 of each line, so "Name,Order,Amount,City,Country" becomes
    // "Name,Amount,City". Each line needs at least four columns, and since the split is at every
    // comma, no value may contain one.
    std::string out;
    for (const std::string& line : Lines(SampleData())) {
        std::vector<std::string> cols;
        std::size_t nStart = 0;
        for (std::size_t n; (n = line.find(',', nStart)) != std::string::npos; nStart = n + 1)
            cols.push_back(line.substr(nStart, n - nStart));
        // No comma follows the last column, so the loop does not reach it and it is added here.
        cols.push_back(line.substr(nStart));
        out += cols[0] + "," + cols[2] + "," + cols[3] + "\n";
    }
    return out;
}

// A row runs in a fixed order: make its files, arm its fault, note the sizes of the log and the
// history, start the job its own way, wait for the end, then compare. An EXPECT that fails lets
// the next rows run, but an ASSERT in the test body ends the whole table; inside a dialog's lambda
// it leaves just that lambda.
TEST_F(FailureTable, EveryWayAJobRunsSaysWhyItFailedAndLosesNothing)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CQvAutomation* pAutomation = GetQvAutomation();
    ASSERT_NE(pAutomation, nullptr);
    // Installed once for all rows. It takes its values from MidJob at the moment of a job, so
    // those must be set before the row starts one.
    AfxSetPrintJobConfigure(&MidJob::Configure);

    int nRow = 0;
    for (const Cell& cell : kCells) {
        // Counted before the skip, so the number is the cell's position in the table, starting at
        // 1. The hot folder with an unreadable template is row 17 and is not run, and the next row
        // still uses the folder row18 and the queue ft-18.
        ++nRow;
        SCOPED_TRACE(std::string(WayName(cell.way)) + " x " + FaultName(cell.fault));
        if (cell.notHere) {
            RecordProperty(std::string("not-applicable-") + std::to_string(nRow), cell.notHere);
            continue;
        }
        const std::string row = m_dir / ("row" + std::to_string(nRow));
        const std::string tmpl = row + "/tmpl/sample.kbt";
        const std::string own = row + "/tmpl/sample.csv";
        const std::string in = row + "/in";
        const std::string data = in + "/orders.csv";
        CopySampleWithItsData(tmpl);
        const bool bInteractive = cell.way == Way::InteractivePrint || cell.way == Way::Preview ||
                                  cell.way == Way::ImageExport || cell.way == Way::HtmlExport ||
                                  cell.way == Way::TextExport;
        const bool bTexts = cell.way == Way::TextExport;
        const bool bRequest = !bInteractive;
        const std::string out = row + "/out";
        const bool bBatches = cell.way == Way::BatchPrint;
        std::string dataText = SampleData();
        // The interactive ways read the data that lies beside the template, and the folder ways
        // the file written into the watched folder, so both get the version without the two
        // columns.
        if (cell.fault == Fault::FieldMissing) {
            dataText = WithoutOrderAndCountry();
            WriteText(own, dataText);
        }
        // The text export needs a template that opens before it can reach its step, so its message
        // template is spoiled further down instead.
        if (cell.fault == Fault::TemplateUnreadable && !bTexts)
            WriteText(tmpl, "not a template at all\n");
        // A text of every record shows a script that never ends.
        const ScopedRestore<int> scriptTime(&CScriptHost::GetTimeLimit, &CScriptHost::SetTimeLimit,
                                            cell.fault == Fault::ScriptStopped ? 40 : CScriptHost::GetTimeLimit());
        // The endless loop is put into the template file itself, before any way opens or reads it.
        // The script is stored under the name Loop and the new shape's caption refers to that
        // name, so drawing the page runs it until the time limit stops it. The lowered limit lasts
        // to the end of this row.
        if (cell.fault == Fault::ScriptStopped) {
            CExtTabModelManager looping;
            ASSERT_TRUE(looping.LoadFromFile(W(tmpl))) << looping.GetFileError().ToUtf8();
            auto* pScript = new CPXExpressScript;
            pScript->m_strLanguage = u"JScript";
            pScript->m_strCode = u"for (;;) {}";
            looping.GetExpressManager().SetExpression(u"Loop", pScript);
            auto* pPage = static_cast<CExtTabModel*>(looping.GetTemplatePage(0));
            ASSERT_NE(pPage, nullptr);
            CFODrawShape* pShape = pPage->AddNewShape(2, CRect(10, 10, 300, 40));
            ASSERT_NE(pShape, nullptr);
            pShape->SetCaption(u"<[Loop]>");
            pShape->SetWithLabel(1);
            ASSERT_TRUE(looping.SaveToFile(W(tmpl))) << looping.GetFileError().ToUtf8();
        }
        // The text export: a workflow whose one step writes a message text for every record
        // from a text template (one too large to be read, in its row).
        const std::string message = row + "/message.txt";
        if (bTexts) {
            WriteText(message, std::string(cell.fault == Fault::CodePageUnknown ? "\xEF\xBB\xBF" : "") +
                                   (cell.fault == Fault::ScriptStopped ? "Dear [Name]\n[Loop]\n" : "Dear [Name]\nOrder [Order]\n"));
            // 64 << 20 is 67,108,864, so the file becomes 67,108,865 bytes long. Its beginning
            // stays as written, which leaves the size as the thing that is wrong with it.
            if (cell.fault == Fault::TemplateUnreadable)
                fs::resize_file(message, (64 << 20) + 1);
            CExtTabModelManager flow;
            ASSERT_TRUE(flow.LoadFromFile(W(tmpl))) << flow.GetFileError().ToUtf8();
            auto* pDiagram = new CExtTabModel;
            flow.GetTemplateProperty().SetPageModel(pDiagram);
            CFODrawShape* pStep = pDiagram->AddNewShape(2, CRect(0, 0, 20, 20));
            ASSERT_NE(pStep, nullptr);
            pStep->AddUserPropInt(9211, 20, u"Kind");
            pStep->AddUserPropString(9230, W(message), u"Template Name");
            pStep->AddUserPropString(9231, W(out), u"Output Folder");
            // The field in the name gives each record a file of its own: a record whose Name is
            // "Changed" would be written to Changed.txt.
            pStep->AddUserPropString(9232, u"[Name].txt", u"Output File Name");
            pStep->AddUserPropInt(9233, cell.fault == Fault::CodePageUnknown ? 57002 : 65001, u"Page Code");
            ASSERT_TRUE(flow.SaveToFile(W(tmpl))) << flow.GetFileError().ToUtf8();
        }
        const std::uintmax_t nMessageBytes = bTexts ? fs::file_size(message) : 0;
        // Taken after the last deliberate change to the template and its data and before anything
        // opens them, so a later difference comes from the run.
        const std::string tmplBytes = ReadText(tmpl);
        const std::string ownBytes = ReadText(own);
        MidJob::queue = NewQueue(nRow);
        MidJob::nAfterPumps = 2;
        MidJob::fault = nullptr;
        // cupsreject is what makes the server refuse a new job, and that is the reason the row
        // expects. cupsdisable alone would accept the job and leave it waiting.
        if (cell.fault == Fault::QueueDisabled)
            Shell("cupsdisable -h \"$CUPS_SERVER\" " + MidJob::queue + "; cupsreject -h \"$CUPS_SERVER\" " + MidJob::queue);
        // The name is copied into the lambda, which runs later from the event loop.
        if (cell.fault == Fault::QueueDeletedMidJob)
            MidJob::fault = [q = MidJob::queue] { Shell("lpadmin -h \"$CUPS_SERVER\" -x " + q); };
        std::string changedTo;
        if (cell.fault == Fault::DataChangedMidJob) {
            // The header is complete, so the changed file would print too. Its single record is
            // named "Changed", which shows up wherever the new content was used in place of the
            // loaded records.
            changedTo = "Name,Order,Amount,City,Country\nChanged,X-1,1.00,Bergen,Norway\n";
            const std::string target = bRequest ? data : own;
            MidJob::fault = [target, changedTo] { WriteText(target, changedTo); };
        }
        // The desktop would show what the exports list.
        std::vector<std::string> opened;
        // Notes the files the program asks the desktop to open and reports them as opened, so no
        // viewer starts. The handler writes into the vector declared just before it, which
        // outlives it because locals are destroyed in reverse order.
        const ScopedRestore<ShellOpenHandler> desktop(
            &SetShellOpenHandler,
            [&opened](const CString& strFile, const CString&) {
                opened.push_back(strFile.ToUtf8());
                return TRUE;
            },
            nullptr);
        // The log and the history go on growing through the table, so their sizes are noted before
        // the row can start any work.
        const std::size_t nHistoryBefore = Lines(HistoryText()).size();
        const std::size_t nLogBefore = m_log.Text().size();
        std::vector<std::string> told;

        CQuorvantisDoc* pDoc = nullptr;
        // These ways work on an open document. The requests and the scheduler are given the
        // template's path instead, so an unreadable template is met by the job and not by this
        // check.
        if (cell.way == Way::HotFolder || bInteractive) {
            pDoc = dynamic_cast<CQuorvantisDoc*>(m_pApp->OpenDocumentFile(W(tmpl)));
            ASSERT_NE(pDoc, nullptr);
        }
        CSchedulerQueue* pQueue = nullptr;
        fs::create_directories(in);
        if (cell.way == Way::PrintRequest || cell.way == Way::BatchPrint) {
            WriteText(data, dataText);
            // The paths stand in single quotes for the shell, so none may contain one. The last
            // arguments tell the two request ways apart: "1 3" for the batches and "0 1000" for
            // the plain request. The call returns when the client ends, and the job's own end is
            // awaited further down.
            const std::string command = std::string("python3 '") + QV_SOURCE_DIR +
                                        "/tests/net/print_client.py' request " + std::to_string(m_nPort) + " '" + tmpl +
                                        "' '" + data + "' '" + in + "/Archive' '" + in + "/Error' " +
                                        (bBatches ? "1 3" : "0 1000") + " 1";
            ASSERT_EQ(std::system(command.c_str()), 0);
        } else if (cell.way == Way::HotFolder) {
            POSITION pos = pDoc->GetFirstViewPosition();
            auto* pView = pos ? dynamic_cast<CQuorvantisView*>(pDoc->GetNextView(pos)) : nullptr;
            ASSERT_NE(pView, nullptr);
            {
                // The dialog is modal, so the steps that fill it in have to be registered before
                // the command that opens it. Any step that was not foreseen fails the row.
                CUiScript script([](const CString& step) { ADD_FAILURE() << "unexpected " << step.ToUtf8(); });
                script.RunDialog([&](CDialog& d) {
                    d.SetDlgItemText(IDC_AUTO_FOLDER, W(in));
                    d.SetDlgItemText(IDC_AUTO_INCLUDE, u"*.csv");
                    d.CheckDlgButton(IDC_AUTO_EXISTING, 0);
                    d.OnOK();
                });
                pView->OnAutomaticPrint();
            }
            ASSERT_NE(pView->GetFolderHandler(), nullptr);
            // Written after the folder handler exists and with the option for existing files off,
            // so the file has to be noticed as a new arrival.
            WriteText(data, dataText);
        } else if (cell.way == Way::SchedulerQueue) {
            auto q = std::make_unique<CSchedulerQueue>();
            q->m_strQueueName = W("orders" + std::to_string(nRow));
            q->m_strMonitorFolder = W(in);
            q->m_strArchiveFolder = W(in + "/Archive");
            q->m_strErrorFolder = W(in + "/Error");
            auto t = std::make_unique<CSchedulerTask>();
            t->m_strName = u"print orders";
            t->m_strTaskFile = W(tmpl);
            t->m_strIncludeTrigger = u"*.csv";
            q->AddTask(std::move(t));
            // The plain pointer is taken before the queue moves into the monitor's list, which
            // owns it from then on. It stays valid until DeleteQueue at the end of the row.
            pQueue = q.get();
            pAutomation->GetMonitor().GetQueues().push_back(std::move(q));
            ASSERT_TRUE(pAutomation->GetMonitor().StartQueue(pQueue));
            WriteText(data, dataText);
        } else if (cell.way == Way::Preview) {
            CUiScript script([](const CString& step) { ADD_FAILURE() << "unexpected " << step.ToUtf8(); });
            // The answer is prepared first because the command does not return until its question
            // is closed. The missing field is the one fault that runs for the preview, so one
            // question is expected, and nothing may stay pending afterwards.
            script.AnswerMessageBox(IDNO);
            pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
            for (const CString& s : script.m_messages)
                told.push_back(s.ToUtf8());
            EXPECT_EQ(script.Pending(), 0u) << "no question was asked";
        } else if (cell.way == Way::ImageExport || cell.way == Way::HtmlExport) {
            // The export's dialog as the user fills it; its run asks the question, or ends with
            // the stopped scripts' reason in a box.
            bool bBegun = cell.fault != Fault::FieldMissing;
            fs::create_directories(out);
            CUiScript script([](const CString& step) { ADD_FAILURE() << "unexpected " << step.ToUtf8(); });
            script.RunDialog([&](CDialog& d) {
                auto* pDlg = dynamic_cast<CPXExportRunDialog*>(&d);
                ASSERT_NE(pDlg, nullptr);
                pDlg->m_strFolder = W(out);
                pDlg->m_nRangeChoice = 0;
                if (auto* pImages = dynamic_cast<CImageExportDlg*>(pDlg))
                    pImages->m_strFileName = u"Card.png";
                // Copies the members set above into the controls, so that the dialog shows the
                // same values the export is to use.
                pDlg->UpdateData(FALSE);
                bBegun = pDlg->BeginExport();
                // The export goes on while events are pumped, so the dialog is kept open until it
                // is over, for 30 seconds at most. Ending the dialog then lets the command below
                // return.
                Pump([pDlg] { return !pDlg->IsExporting(); }, 30000);
                pDlg->EndDialog(IDCANCEL);
            });
            // Two faults run for these exports and each shows one box: a missing field asks
            // whether to go on and is answered No, and a stopped script gives its reason and is
            // answered OK.
            script.AnswerMessageBox(cell.fault == Fault::FieldMissing ? IDNO : IDOK);
            pFrame->SendMessage(WM_COMMAND, cell.way == Way::ImageExport ? 32786 : 32819);
            for (const CString& s : script.m_messages)
                told.push_back(s.ToUtf8());
            // This also catches a dialog that did not open. In that case bBegun would still have
            // its starting value, and the check after this one could not tell.
            EXPECT_EQ(script.Pending(), 0u) << "no dialog or no question";
            EXPECT_EQ(bBegun, cell.fault != Fault::FieldMissing) << "the export started, or not";
        } else if (bTexts) {
            // The workflow's command: its dialog runs the outputs and closes itself; one that
            // did not start stays open for the user to close. The data file changes while the
            // run goes on; a failure ends the run with a box.
            fs::create_directories(out);
            bool bStarted = false;
            CUiScript script([](const CString& step) { ADD_FAILURE() << "unexpected " << step.ToUtf8(); });
            // The question comes while the dialog starts the run.
            if (cell.fault == Fault::FieldMissing)
                script.AnswerMessageBox(IDNO);
            script.RunDialog([&](CDialog& d) {
                auto* pDlg = dynamic_cast<CRunWorkflowDlg*>(&d);
                ASSERT_NE(pDlg, nullptr);
                bStarted = pDlg->IsRunning();
                // No print job is configured here, so nothing counts down to the fault. It is
                // struck by hand from the dialog's step, after the run has begun.
                if (MidJob::fault)
                    std::exchange(MidJob::fault, nullptr)();
                if (!bStarted)
                    pDlg->EndDialog(IDCANCEL);
            });
            // Queued after the dialog's step because these boxes end a run that the dialog has
            // already started, while the question about a missing field comes first and is queued
            // ahead of it.
            if (cell.fault == Fault::ScriptStopped || cell.fault == Fault::TemplateUnreadable ||
                cell.fault == Fault::CodePageUnknown)
                script.AnswerMessageBox(IDOK);
            pFrame->SendMessage(WM_COMMAND, ID_QV_RUN_WORKFLOW);
            for (const CString& s : script.m_messages)
                told.push_back(s.ToUtf8());
            EXPECT_EQ(script.Pending(), 0u) << "no dialog or no box";
            EXPECT_EQ(bStarted, cell.fault != Fault::FieldMissing) << "the run started, or not";
        } else {
            // Steps that were not foreseen are collected here and do not fail the row, since a
            // failed print tells its reason in a box. For a changed data file any such text means
            // that the job did not simply print the loaded records.
            CUiScript script([&told](const CString& step) { told.push_back(step.ToUtf8()); });
            if (cell.fault == Fault::FieldMissing)
                script.AnswerMessageBox(IDNO);
            pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
            for (const CString& s : script.m_messages)
                told.push_back(s.ToUtf8());
            if (cell.fault == Fault::FieldMissing) {
                EXPECT_EQ(script.Pending(), 0u) << "no question was asked";
            }
        }

        std::error_code ec;
        std::string outcome;  // "error", "archive" or "" (the interactive ways)
        if (bRequest) {
            // The folder ways work on their own after the start, so the end is seen from the
            // files: the data file is gone from the folder and something lies in Error or Archive.
            // Requiring both keeps the wait from ending while the file is still being moved.
            const bool bEnded = Pump(
                [&] { return !fs::exists(data) && (!Names(in + "/Error").empty() || !Names(in + "/Archive").empty()); },
                30000);
            ASSERT_TRUE(bEnded) << m_log.Text();
            // Error is looked at first, so a file in both folders counts as an error, and the
            // later check that Archive is empty then reports it.
            outcome = Names(in + "/Error").empty() ? "archive" : "error";
            // Some more time: nothing further may arrive.
            Pump([] { return false; }, 300);
        }
        // Read after the extra wait, so that late lines are included, and cut at the length noted
        // before the row.
        const std::string log = m_log.Text().substr(nLogBefore);
        const std::vector<std::string> history = [&] {
            std::vector<std::string> all = Lines(HistoryText());
            // The smaller of the two counts keeps the start inside the list if the history has
            // become shorter; the row then sees no new lines.
            return std::vector<std::string>(all.begin() + static_cast<long>(std::min(nHistoryBefore, all.size())), all.end());
        }();
        // The log and the boxes are joined because the ways tell their reasons in different
        // places.
        std::string toldText = log;
        for (const std::string& s : told)
            toldText += s + "\n";

        // A changed file either fails the job with the source's reason or prints every record
        // as it was loaded; either way the log and the history say which.
        const bool bPrintedAsLoaded = cell.fault == Fault::DataChangedMidJob &&
                                      (bRequest ? outcome == "archive" : toldText.find("Failing") == std::string::npos &&
                                                                            told.empty());
        // Every fault except the changed data file takes this branch. A changed file takes it when
        // a folder way ended in Error, or when an interactive way showed a box or logged
        // "Failing". Its reason is empty and matches any text, so for the folder ways the outcome
        // and the log carry the proof.
        if (!bPrintedAsLoaded) {
            // The reason is told.
            EXPECT_NE(toldText.find(cell.reason), std::string::npos) << toldText;
            if (bRequest) {
                EXPECT_EQ(outcome, "error");
                EXPECT_TRUE(Names(in + "/Archive").empty());
                EXPECT_NE(log.find("Failing: "), std::string::npos) << log;
                EXPECT_NE(log.find(data), std::string::npos) << "the failure does not name the file\n" << log;
            }
            // Nothing is recorded as printed: every end line carries its reason and the pages
            // really sent, short of the whole.
            for (const std::string& line : history) {
                const std::vector<std::string> items = Items(line);
                // A line with fewer than ten closed fields, or with field 2 empty, is not the
                // record of an ended job and is passed over.
                if (items.size() < 10u || items[2].empty())
                    continue;
                // The error is field 10, the eleventh, and it counts only if a semicolon closes
                // it.
                if (items.size() < 11u || items[10].empty()) {
                    ADD_FAILURE() << "an ended job without its error: " << line;
                    continue;
                }
                // Field 5 holds the pages sent and field 3 the whole: 2 of 10 passes, while 10 of
                // 10 would record a failed job as fully printed.
                EXPECT_LT(std::stoi(items[5]), std::stoi(items[3])) << line;
            }
        } else {
            EXPECT_EQ(log.find("Failing: "), std::string::npos) << log;
        }
        // The input files are intact: the template, its own data, the data file where it went.
        EXPECT_EQ(ReadText(tmpl), tmplBytes);
        // In the interactive ways the fault itself rewrites the template's own data file, so it
        // cannot be compared there.
        if (cell.fault != Fault::DataChangedMidJob || bRequest) {
            EXPECT_EQ(ReadText(own), ownBytes);
        }
        if (bRequest) {
            const std::vector<std::string> moved = Names(in + "/" + (outcome == "error" ? "Error" : "Archive"));
            // Exactly one file may have been moved. None or several would mean that the input was
            // lost or handled twice.
            ASSERT_EQ(moved.size(), 1u);
            const std::string text = ReadText(in + "/" + (outcome == "error" ? "Error/" : "Archive/") + moved[0]);
            // Both whole versions are accepted, since the moved file may hold the old or the
            // changed content. A cut or mixed text matches neither.
            EXPECT_TRUE(text == dataText || (!changedTo.empty() && text == changedTo)) << text;
            for (const std::string& name : Names(in))
                EXPECT_TRUE(fs::is_directory(in + "/" + name)) << "left in the folder: " << name;
        }
        // An export that did not run wrote nothing; one that stopped, the records before it.
        int nWritten = 0;
        // The print ways do not create this folder. The iterator then sets the error code and the
        // loop does not start, which leaves the count at 0. The index and navigation pages and the
        // style sheets are left out because they are not a record's output.
        for (auto it = fs::recursive_directory_iterator(out, fs::directory_options::none, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            nWritten += it->is_regular_file() && it->path().filename() != "nav.htm" &&
                                it->path().filename() != "index.htm" && it->path().extension() != ".css"
                            ? 1
                            : 0;
        if (cell.fault == Fault::ScriptStopped) {
            // The full text export below comes to 11 files, ten records and their list, so a count
            // under 10 shows that the run stopped before the end.
            EXPECT_LT(nWritten, 10);
        } else if (bPrintedAsLoaded && bTexts) {
            // Every record's text as it was loaded, and their list.
            EXPECT_EQ(nWritten, 11);
            // The text template was written with plain newlines and the export writes \r\n. The
            // order number is the one loaded before the file was changed.
            EXPECT_EQ(ReadText(out + "/Bruno Conti.txt"), "Dear Bruno Conti\r\nOrder A-1002\r\n");
            EXPECT_EQ(ReadText(out + "/View.txt").find("Changed"), std::string::npos);
            EXPECT_EQ(opened, (std::vector<std::string>{out + "/View.txt"}));
        } else if (cell.fault == Fault::CodePageUnknown) {
            // No record's text; the list of the texts written, where it is written, names none.
            for (const std::string& name : Names(out))
                EXPECT_EQ(name, "View.txt");
            EXPECT_EQ(ReadText(out + "/View.txt"), "");
        } else {
            // Print rows that succeeded come here too: they write to the queue and leave nothing
            // in this folder.
            EXPECT_EQ(nWritten, 0);
            EXPECT_TRUE(opened.empty());
        }
        if (bTexts) {
            // The size stands in for the content here, since the file can be more than 64 MiB
            // long.
            EXPECT_EQ(fs::file_size(message), nMessageBytes);
        }
        // No temporary is left beside the template, and no job waits in the queue.
        EXPECT_EQ(Names(row + "/tmpl"), (std::vector<std::string>{"sample.csv", "sample.kbt"}));
        // (A job that printed leaves the queue once its file is written.)
        if (cell.fault != Fault::QueueDeletedMidJob) {
            // The queue is asked again after the wait, so that a failed check shows the jobs that
            // are still there. A row that deleted its queue has none to ask.
            const auto waiting = [&] { return Shell("lpstat -h \"$CUPS_SERVER\" -o " + MidJob::queue + " 2>/dev/null"); };
            Pump([&] { return waiting().empty(); }, 15000);
            EXPECT_EQ(waiting(), "");
        }

        // A job can end before its countdown does. Without this the unused fault would stay armed,
        // and a call still queued could strike while the row is being cleaned up.
        MidJob::fault = nullptr;
        if (pQueue)
            pAutomation->GetMonitor().DeleteQueue(pQueue);
        if (pDoc) {
            // Boxes that appear while the document closes are not part of what the row checks, so
            // they are ignored.
            CUiScript quiet([](const CString&) {});
            pDoc->OnCloseDocument();
        }
    }
}

}  // namespace failure_table
