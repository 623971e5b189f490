// The processor left to its unattended work, as its own start-up puts it together without a
// screen: the print server started with the program, requests from a real client, and the
// user's own commands while a request prints.
#include "../support/event_pump.h"
#include "../support/free_port.h"
#include "processor_end.h"
#include "mainframe.h"
#include "printserverlink.h"
#include "processorapp.h"

#include "sample_copy.h"

#include "../net/nettest_support.h"
#include "../support/child_process.h"
#include "../support/file_identity.h"
#include "../support/processor_child.h"
#include "../support/tempfolder.h"
#include "../support/u8text.h"

#include "languagedlg.h"
#include "manager/extabmodelmanager.h"
#include "manager/templatepassword.h"
#include "print.h"
#include "profilestore.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"
#include "registry.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <sstream>
#include <set>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace unattended {

namespace fs = std::filesystem;

template <class Pred>
bool Pump(Pred done, int nMilliseconds)
{
    return qv_test::PumpEventsUntil(done, nMilliseconds);
}

// The text of a PDF file as pdftotext reads it.
std::string PdfText(const std::string& path)
{
    std::string text;
    if (FILE* p = ::popen(("pdftotext '" + path + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            text.append(buf, n);
        ::pclose(p);
    }
    return text;
}

std::vector<std::string> Files(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file())
            names.push_back(e.path().filename().string());
    return names;
}

// The printer's stand-in: every job to a PDF file of its own; a hook runs as a job starts.
struct Jobs {
    static inline std::string folder;
    static inline int nJobs = 0;
    static inline std::function<void(int)> onJob;
    static void Configure(CPrintInfo& info)
    {
        ++nJobs;
        if (onJob)
            onJob(nJobs);
        info.m_bDirect = TRUE;
        info.m_pPD->m_strOutputFile = W(folder + "/job" + std::to_string(nJobs) + ".pdf");
    }
};

class Unattended : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        m_strOldSettings = GetSettingsRoot();
        SetSettingsRoot(W(m_dir / "config"));
        SetDataRoot(W(m_dir / "data"));
        SetModuleFolder(W(m_dir.path()));
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
        fs::create_directories(m_dir / "pdf");
        fs::create_directories(Incoming());
        MakeTemplate();
        Jobs::folder = m_dir / "pdf";
        Jobs::nJobs = 0;
        Jobs::onJob = nullptr;
        AfxSetPrintJobConfigure(&Jobs::Configure);
        m_nPort = FreePort();
        ASSERT_GT(m_nPort, 0);
    }
    void TearDown() override
    {
        EndProcessor(m_pApp);
        AfxSetPrintJobConfigure(nullptr);
        Jobs::onJob = nullptr;
        SetModuleFolder(CString());
        SetDataRoot(CString());
        SetSettingsRoot(m_strOldSettings);
    }

    // The program's own start, without a screen: its print server starts with it.
    CMainFrame* Start()
    {
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
        m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
        m_pApp->WriteProfileInt(u"Setting", u"AutoStart", 1);
        m_pApp->WriteProfileInt(u"Setting", u"ServerPort", m_nPort);
        m_pApp->WriteProfileString(u"Setting", u"RequestRoots", W(m_dir.path()));
        EXPECT_TRUE(m_pApp->InitInstance());
        return GetMainFrame();
    }

    std::string Tmpl() const { return m_dir / "tmpl/sample.kbt"; }
    std::string Incoming() const { return m_dir / "in"; }
    std::string Archive() const { return Incoming() + "/Archive"; }
    std::string Error() const { return Incoming() + "/Error"; }

    // The bundled sample with its own copy of the data beside it.
    void MakeTemplate() { CopySampleWithItsData(Tmpl()); }

    // A data file in the incoming folder whose first customer carries the tag.
    std::string DataFile(const std::string& name, const std::string& tag)
    {
        std::ifstream in(std::string(QV_SOURCE_DIR) + "/examples/sample.csv");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.replace(text.find("Ann Berg"), 8, tag);
        const std::string path = Incoming() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // One print request sent by the python client of the print server (it waits for the close).
    int SendRequest(const std::string& data, int nSplit = 0, int nRecords = 1000)
    {
        const std::string command = std::string("python3 '") + QV_SOURCE_DIR + "/tests/net/print_client.py' request " +
                                    std::to_string(m_nPort) + " '" + Tmpl() + "' '" + data + "' '" + Archive() +
                                    "' '" + Error() + "' " + std::to_string(nSplit) + " " + std::to_string(nRecords) +
                                    " 1";
        return std::system(command.c_str());
    }

    ScopedTestLog m_log;
    TempFolder m_dir;
    CString m_strOldSettings;
    int m_nPort = 0;
    std::unique_ptr<CProcessorApp> m_pApp;
};

// Print requests from a real client naming files under the request roots that are no
// templates: each is refused with its reason and its data file goes to the error folder, while
// the named file keeps its name, bytes and inode, and nothing is made beside it.
TEST_F(Unattended, ARequestNamingAFileThatIsNoTemplateLeavesTheFileAsItWas)
{
    ASSERT_NE(Start(), nullptr);
    const std::string good = ReadText(Tmpl());
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string folder = m_dir / "files";
    fs::create_directories(folder);
    int nRequest = 0;
    for (const Case& c : {Case{"notes.txt", "my notes\n"}, Case{"picture.kbt", "\x89PNG\r\n\x1a\nIHDR"},
                          Case{"cut.kbt", good.substr(0, good.size() / 2)}, Case{"empty.kbt", ""}}) {
        SCOPED_TRACE(c.name);
        const std::string named = folder + "/" + c.name;
        WriteText(named, c.bytes);
        const auto nInode = FileInode(named);
        const auto time = fs::last_write_time(named);
        const std::string data = DataFile("request" + std::to_string(++nRequest) + ".csv", "No Template");
        const std::string command = std::string("python3 '") + QV_SOURCE_DIR + "/tests/net/print_client.py' request " +
                                    std::to_string(m_nPort) + " '" + named + "' '" + data + "' '" + Archive() + "' '" +
                                    Error() + "' 0 1000 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_TRUE(Pump([&] { return Files(Error()).size() == static_cast<std::size_t>(nRequest); }, 20000))
            << m_log.Text() << Files(Error()).size() << Files(Incoming()).size();
        EXPECT_NE(m_log.Text().find("Failing: Print request: the template [" + named + "]"), std::string::npos)
            << m_log.Text();
        EXPECT_EQ(Files(folder), std::vector<std::string>{c.name});
        EXPECT_TRUE(ReadText(named) == c.bytes);
        EXPECT_EQ(FileInode(named), nInode);
        EXPECT_EQ(fs::last_write_time(named), time);
        fs::remove(named);
    }
    EXPECT_TRUE(Files(Archive()).empty());
    EXPECT_EQ(Jobs::nJobs, 0);
}

// The user closes the print server while a request prints: the question is the user's, the
// answer stops the server, and the request still prints to its end.
TEST_F(Unattended, ClosingThePrintServerWhileARequestPrintsAsksTheUser)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->GetServerLink().HasPrintServer());
    const HWND hFrame = pFrame->GetSafeHwnd();
    Jobs::onJob = [hFrame](int nJob) {
        if (nJob == 1)
            if (CWnd* pWnd = CWnd::FromHandle(hFrame))
                pWnd->PostMessage(WM_COMMAND, ID_CLOSE_PRINT_SERVER, 0);
    };
    const std::string data = DataFile("orders.csv", "Closing Time");
    ASSERT_EQ(SendRequest(data), 0);
    EXPECT_TRUE(Pump([&] { return !pFrame->GetServerLink().HasPrintServer() && Files(Archive()).size() == 1; }, 30000))
        << m_log.Text();
    EXPECT_FALSE(pFrame->GetServerLink().HasPrintServer());
    EXPECT_EQ(m_log.Text().find("You are sure to turn off server?"), std::string::npos) << m_log.Text();
    EXPECT_EQ(Jobs::nJobs, 1);
    EXPECT_NE(PdfText(m_dir / "pdf/job1.pdf").find("Dear Closing Time,"), std::string::npos);
    EXPECT_TRUE(Files(Error()).empty());
}

// A request printed in batches whose second job the user cancels: no later batch prints, and
// the data file is kept in the error folder, its failure logged.
TEST_F(Unattended, CancellingABatchOfARequestEndsTheRequest)
{
    ASSERT_NE(Start(), nullptr);
    Jobs::onJob = [](int nJob) {
        if (nJob == 2)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    if (CPrintStatusWnd* pStatus = CPrintStatusWnd::GetCurrent())
                        pStatus->Cancel();
                },
                Qt::QueuedConnection);
    };
    const std::string data = DataFile("batches.csv", "Cancelled Batch");
    // Ten records, three a batch: four jobs unless one is cancelled.
    ASSERT_EQ(SendRequest(data, 1, 3), 0);
    EXPECT_TRUE(Pump([&] { return Files(Error()).size() == 1; }, 30000)) << m_log.Text();
    Pump([] { return false; }, 1000);
    EXPECT_EQ(Jobs::nJobs, 2);
    EXPECT_NE(PdfText(m_dir / "pdf/job1.pdf").find("Dear Cancelled Batch,"), std::string::npos);
    EXPECT_TRUE(Files(Archive()).empty());
    EXPECT_NE(m_log.Text().find("Failing: Print request: printing the template [" + Tmpl() + "] with the data file [" +
                                data + "] failed."),
              std::string::npos)
        << m_log.Text();
}

// A request for a template whose printing needs its permit password: nobody can type it, the job
// is refused with an error box before it starts, and the log names that box as the reason.
TEST_F(Unattended, ARequestRefusedByTheTemplatesPermitPasswordSaysSo)
{
    {
        CExtTabModelManager tmpl;
        ASSERT_TRUE(tmpl.LoadFromFile(W(Tmpl()))) << tmpl.GetFileError().ToUtf8();
        CPXTemplateProperty& prop = tmpl.GetTemplateProperty();
        prop.PermitPasswordOn = 1;
        prop.PermitPasswordHash = Sha1Hex(u"letmein");
        prop.AllowPrint = 0;
        ASSERT_TRUE(tmpl.SaveToFile(W(Tmpl()))) << tmpl.GetFileError().ToUtf8();
    }
    ASSERT_NE(Start(), nullptr);
    const std::string data = DataFile("guarded.csv", "Guarded Order");
    ASSERT_EQ(SendRequest(data), 0);
    EXPECT_TRUE(Pump([&] { return Files(Error()).size() == 1; }, 30000)) << m_log.Text();
    EXPECT_EQ(Jobs::nJobs, 0);
    EXPECT_TRUE(Files(Archive()).empty());
    EXPECT_NE(m_log.Text().find("Failing: Print request: printing the template [" + Tmpl() + "] with the data file [" +
                                data + "] failed: Printing needs the template's permit password"),
              std::string::npos)
        << m_log.Text();
}

// The user ends the program while a request prints: the job stops, the program closes without
// harm, the template keeps its own data and the request's file stays for the next start.
TEST_F(Unattended, ExitWhileARequestPrintsKeepsItsFileForTheNextStart)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const HWND hFrame = pFrame->GetSafeHwnd();
    Jobs::onJob = [hFrame](int nJob) {
        if (nJob == 1)
            if (CWnd* pWnd = CWnd::FromHandle(hFrame))
                pWnd->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
    };
    const std::string data = DataFile("late.csv", "Late Order");
    ASSERT_EQ(SendRequest(data), 0);
    EXPECT_TRUE(Pump([&] { return !CWnd::IsWindowHandle(hFrame); }, 30000)) << m_log.Text();
    Pump([] { return false; }, 500);
    EXPECT_TRUE(fs::exists(data));
    EXPECT_TRUE(Files(Archive()).empty());
    EXPECT_TRUE(Files(Error()).empty());
    EXPECT_NE(m_log.Text().find("[" + data + "] stays for the next start"), std::string::npos) << m_log.Text();
    std::ifstream own(m_dir / "tmpl/sample.csv");
    std::string header, first;
    std::getline(own, header);
    std::getline(own, first);
    EXPECT_EQ(first.rfind("Ann Berg,", 0), 0u) << first;
    EXPECT_FALSE(fs::exists(m_dir / "tmpl/_pppPellarion"));
}

// The user closes the template (Close, Close All) while a request prints with it: the job
// stops first, then the template closes; the request's file goes to the error folder, its
// failure logged.
TEST_F(Unattended, ClosingTheTemplateWhileARequestPrintsWaitsForTheJob)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const HWND hFrame = pFrame->GetSafeHwnd();
    int nCase = 0;
    for (const UINT nCommand : {UINT(ID_FILE_CLOSE), UINT(ID_MF_CLOSE_ALL)}) {
        Jobs::nJobs = 0;
        Jobs::onJob = [hFrame, nCommand](int nJob) {
            if (nJob == 1)
                if (CWnd* pWnd = CWnd::FromHandle(hFrame))
                    pWnd->PostMessage(WM_COMMAND, nCommand, 0);
        };
        const std::string data = DataFile("closed" + std::to_string(++nCase) + ".csv", "Closed Template");
        ASSERT_EQ(SendRequest(data), 0);
        EXPECT_TRUE(Pump([&] { return Files(Error()).size() == static_cast<size_t>(nCase); }, 30000)) << m_log.Text();
        EXPECT_TRUE(Pump([&] { return pFrame->MDIGetActive() == nullptr; }, 5000)) << nCommand;
        EXPECT_NE(m_log.Text().find("with the data file [" + data + "] failed."), std::string::npos) << m_log.Text();
        std::ifstream own(m_dir / "tmpl/sample.csv");
        std::string header, first;
        std::getline(own, header);
        std::getline(own, first);
        EXPECT_EQ(first.rfind("Ann Berg,", 0), 0u) << first;
    }
    EXPECT_TRUE(Files(Archive()).empty());
}

// A folder of an accepted request is swapped for a link to outside the request roots while
// the request waits: the request reads nothing there and moves nothing from or to there, and
// its failure is logged with the reason. Once for the data file's folder, once for the
// template's, once for the archive folder that printed files go to.
TEST_F(Unattended, AFolderSwappedForALinkAfterAcceptanceIsNeitherReadNorMoved)
{
    ASSERT_NE(Start(), nullptr);
    const std::string inside = m_dir / "in/sub";
    const std::string outside = m_dir / "outside";
    const std::string tmpl2 = m_dir / "tmpl2/sample.kbt";
    m_pApp->WriteProfileString(u"Setting", u"RequestRoots",
                               W(Incoming() + ";" + (m_dir / "tmpl") + ";" + (m_dir / "tmpl2")));
    enum class Swapped { data, templ, archive };
    struct Case {
        const char* what;
        Swapped swapped;
    } const cases[] = {{"data folder", Swapped::data}, {"template folder", Swapped::templ},
                       {"archive folder", Swapped::archive}};
    const auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool bTemplate = c.swapped == Swapped::templ, bArchive = c.swapped == Swapped::archive;
        fs::remove_all(inside);
        fs::remove_all(outside);
        fs::remove_all(m_dir / "tmpl2");
        fs::remove_all(Archive());
        fs::remove_all(Error());
        Jobs::nJobs = 0;
        fs::create_directories(inside);
        CopySampleWithItsData(tmpl2);
        const std::string first = DataFile("first" + std::to_string(n) + ".csv", "First Request");
        const std::string second = DataFile("sub/second" + std::to_string(n) + ".csv", "Inside Second");
        // Outside, under the same names: a data file and a template of their own.
        fs::create_directories(outside);
        fs::copy_file(second, outside + "/second" + std::to_string(n) + ".csv");
        {
            std::string text = ReadText(outside + "/second" + std::to_string(n) + ".csv");
            text.replace(text.find("Inside Second"), 13, "Outside Reads");
            WriteText(outside + "/second" + std::to_string(n) + ".csv", text);
        }
        CopySampleWithItsData(outside + "/sample.kbt");
        const std::vector<std::string> outsideBefore = sorted(Files(outside));
        const std::string swapped = bArchive ? Archive() : bTemplate ? m_dir / "tmpl2" : inside;
        // The swap happens while the first request prints, after the second was accepted.
        Jobs::onJob = [swapped, outside](int nJob) {
            if (nJob != 1)
                return;
            fs::create_directories(swapped);
            fs::rename(swapped, swapped + ".real");
            fs::create_directory_symlink(outside, swapped);
        };
        ASSERT_EQ(SendRequest(first), 0);
        const std::string command = std::string("python3 '") + QV_SOURCE_DIR + "/tests/net/print_client.py' request " +
                                    std::to_string(m_nPort) + " '" + (bTemplate ? tmpl2 : Tmpl()) + "' '" + second +
                                    "' '" + Archive() + "' '" + Error() + "' 0 1000 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string reason =
            "[" + (bArchive ? Archive() : bTemplate ? tmpl2 : second) + "] now leads outside the request roots";
        const std::string secondNotMoved = "the data file [" + second + "] was not moved.";
        EXPECT_TRUE(Pump(
            [&] {
                return m_log.Text().find(reason) != std::string::npos &&
                       (bArchive ? m_log.Text().find(secondNotMoved) != std::string::npos : Files(Archive()).size() == 1);
            },
            30000))
            << m_log.Text();
        Pump([] { return false; }, 500);
        Jobs::onJob = nullptr;
        // Only the archive is never read: both requests print then.
        EXPECT_EQ(Jobs::nJobs, bArchive ? 2 : 1);
        for (int i = 1; i <= Jobs::nJobs; ++i)
            EXPECT_EQ(PdfText(m_dir / ("pdf/job" + std::to_string(i) + ".pdf")).find("Outside Reads"), std::string::npos);
        // What lies outside stays as it was, untouched, and gets nothing.
        EXPECT_EQ(sorted(Files(outside)), outsideBefore);
        if (bArchive) {
            // Both data files stand where they were.
            EXPECT_TRUE(fs::exists(first));
            EXPECT_TRUE(fs::exists(second));
            EXPECT_TRUE(Files(Error()).empty());
            EXPECT_NE(m_log.Text().find("the data file [" + first + "] was not moved."), std::string::npos)
                << m_log.Text();
        } else if (bTemplate) {
            EXPECT_EQ(Files(Archive()).size(), 1u);
            // The data file itself stands where it was: it goes to the error folder.
            ASSERT_EQ(Files(Error()).size(), 1u);
            EXPECT_TRUE(Files(Error())[0].starts_with("second" + std::to_string(n) + "-(")) << Files(Error())[0];
        } else {
            EXPECT_EQ(Files(Archive()).size(), 1u);
            EXPECT_TRUE(Files(Error()).empty());
            EXPECT_NE(m_log.Text().find(secondNotMoved), std::string::npos) << m_log.Text();
        }
        fs::remove(swapped);
        fs::rename(swapped + ".real", swapped);
        ++n;
    }
}

// ---------------------------------------------------------------------------------------
// The program itself, killed in the middle of a print

// Every log file of the child's data folder, as text.
std::string ChildLog(const std::string& data)
{
    std::string text;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(data, ec))
        if (e.path().extension() == ".log")
            text += ReadLogFile(e.path().string());
    return text;
}

bool WaitUntil(const std::function<bool()>& done, int nMilliseconds)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > nMilliseconds)
            return false;
        ::usleep(20000);
    }
    return true;
}

// The processor is killed (kill -9) while the first of three accepted requests prints. Its next
// start names the first in the log and moves its file to the error folder (its records may be
// printed in part), and prints the two that waited; the print history shows that the first one
// started and never ended.
TEST(UnattendedProgram, KilledWhilePrintingLosesNoRequest)
{
    if (!std::getenv("CUPS_SERVER") || !std::getenv("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server";
    TempFolder home;
    const std::string config = home / "config";
    const std::string data = home / "data";
    const std::string in = home / "in";
    fs::create_directories(in);
    const std::string tmpl = home / "tmpl/sample.kbt";
    CopySampleWithItsData(tmpl);
    const int nPort = FreePort();
    ASSERT_GT(nPort, 0);
    WriteProcessorSettings(config, nPort, home.path());

    // The first request long enough to be caught printing, the others a page each.
    std::ifstream sample(std::string(QV_SOURCE_DIR) + "/examples/sample.csv");
    std::string header, line;
    std::getline(sample, header);
    std::getline(sample, line);
    std::string big = header + "\n";
    for (int i = 0; i < 400; ++i)
        big += "Long " + std::to_string(i) + line.substr(line.find(',')) + "\n";
    WriteText(in + "/a.csv", big);
    WriteText(in + "/b.csv", header + "\nBo Waiting" + line.substr(line.find(',')) + "\n");
    WriteText(in + "/c.csv", header + "\nCy Waiting" + line.substr(line.find(',')) + "\n");

    const std::vector<std::string> env{"HOME=" + home.path(), "XDG_CONFIG_HOME=" + config, "XDG_DATA_HOME=" + data,
                                       "XDG_RUNTIME_DIR=" + home.path(), "QT_QPA_PLATFORM=offscreen"};
    const std::string journal = data + "/Corvane Software/Pellarion/Config/PrintRequests";
    auto entries = [&] {
        std::vector<std::string> texts;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(journal, ec))
            texts.push_back(ReadText(e.path().string()));
        return texts;
    };
    auto send = [&](const std::string& name) {
        const std::string command = std::string("python3 '") + QV_SOURCE_DIR + "/tests/net/print_client.py' request " +
                                    std::to_string(nPort) + " '" + tmpl + "' '" + in + "/" + name + "' '" + in +
                                    "/Archive' '" + in + "/Error' 0 1000 1";
        return std::system(command.c_str());
    };

    const pid_t first = StartProgram({QV_PROCESSOR}, env, home / "first.txt");
    ASSERT_GT(first, 0);
    const bool bListening = WaitUntil([nPort] { return PortAnswers(nPort); }, 30000);
    bool bAccepted = false, bPrinting = false;
    if (bListening) {
        bAccepted = send("a.csv") == 0 && send("b.csv") == 0 && send("c.csv") == 0 &&
                    WaitUntil([&] { return entries().size() == 3; }, 10000);
        // Printing, and its start line is in the history: a kill before that line is written
        // would leave no trace of the job to check below.
        const std::string historyFile = data + "/Corvane Software/Pellarion/History/WenselPrintLog.txt";
        bPrinting = bAccepted && WaitUntil(
                                     [&] {
                                         const auto texts = entries();
                                         return std::any_of(texts.begin(), texts.end(),
                                                            [](const std::string& t) { return t.starts_with("printing\n"); }) &&
                                                !SplitLines(ReadText(historyFile)).empty();
                                     },
                                     30000);
    }
    ::kill(first, SIGKILL);
    WaitProgram(first, 10000);
    // The job the killed program had begun never ends: cancelled, as its operator would.
    [[maybe_unused]] const int nCancelled =
        std::system("for j in $(lpstat -h \"$CUPS_SERVER\" -o 2>/dev/null | cut -d' ' -f1); do "
                    "cancel -h \"$CUPS_SERVER\" \"$j\"; done");
    ASSERT_TRUE(bListening) << ReadText(home / "first.txt");
    ASSERT_TRUE(bAccepted) << ChildLog(data);
    ASSERT_TRUE(bPrinting) << ChildLog(data);
    // Nothing moved yet; the three are on disk.
    EXPECT_EQ(Files(in).size(), 3u);
    EXPECT_EQ(entries().size(), 3u);

    const pid_t second = StartProgram({QV_PROCESSOR}, env, home / "second.txt");
    ASSERT_GT(second, 0);
    const bool bDone = WaitUntil(
        [&] { return Files(in + "/Archive").size() == 2 && Files(in + "/Error").size() == 1 && entries().empty(); },
        60000);
    ::kill(second, SIGTERM);
    WaitProgram(second, 10000);
    const std::string log = ChildLog(data);
    ASSERT_TRUE(bDone) << log << ReadText(home / "second.txt");
    EXPECT_TRUE(Files(in).empty());
    ASSERT_EQ(Files(in + "/Error").size(), 1u);
    EXPECT_TRUE(Files(in + "/Error")[0].starts_with("a-(")) << Files(in + "/Error")[0];
    std::vector<std::string> archived = Files(in + "/Archive");
    std::sort(archived.begin(), archived.end());
    ASSERT_EQ(archived.size(), 2u);
    EXPECT_TRUE(archived[0].starts_with("b-(") && archived[1].starts_with("c-(")) << archived[0] << archived[1];
    EXPECT_NE(log.find("stopped while it printed the data file [" + in + "/a.csv]"), std::string::npos) << log;
    for (const char* name : {"b.csv", "c.csv"})
        EXPECT_NE(log.find("taken again after a restart.Template[-" + tmpl + "-].Data[-" + in + "/" + name + "-]"),
                  std::string::npos)
            << log;
    EXPECT_EQ(log.find("Failing: Print request: printing"), std::string::npos) << log;
    // The history: the killed job's start line, never ended; the two later jobs started and ended.
    const std::vector<std::string> history =
        SplitLines(ReadText(data + "/Corvane Software/Pellarion/History/WenselPrintLog.txt"));
    ASSERT_EQ(history.size(), 5u) << ReadText(data + "/Corvane Software/Pellarion/History/WenselPrintLog.txt");
    auto item = [](const std::string& l, int n) {
        std::size_t nStart = 0;
        for (int i = 0; i < n; ++i)
            nStart = l.find(';', nStart) + 1;
        return l.substr(nStart, l.find(';', nStart) - nStart);
    };
    EXPECT_TRUE(item(history[0], 2).empty()) << history[0];
    EXPECT_EQ(item(history[0], 3), "400") << history[0];
    const std::string killedJob = item(history[0], 8);
    for (std::size_t i = 1; i < history.size(); ++i)
        EXPECT_NE(item(history[i], 8), killedJob) << history[i];
}

// The output of a shell command.
std::string ShellOutput(const std::string& command)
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

// The job numbers a queue lists ("lpstat -o" lines "<queue>-<n> ...").
std::set<int> JobNumbers(const std::string& lpstatArgs, const std::string& queue)
{
    std::set<int> jobs;
    std::istringstream lines(ShellOutput("lpstat -h \"$CUPS_SERVER\" " + lpstatArgs + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(queue + "-", 0) == 0)
            jobs.insert(std::atoi(line.c_str() + queue.size() + 1));
    return jobs;
}

// Three processors, each with its print server on a port of its own, print to one class of
// three queues; a data file of 600 records goes to them in three ranges as print requests,
// 20 records a job. The second is killed half way and started again. Every record of the
// other two ranges is printed exactly once, in order; of the killed range whole jobs only,
// from its start, none twice; its request is named in the log and its file is in Error; and
// CUPS spread the jobs over all three queues.
TEST(UnattendedProgram, ThreeProcessorsShareAClassAndPrintEveryRecordOnce)
{
    const char* pszCups = std::getenv("QV_CUPS_DIR");
    if (!std::getenv("CUPS_SERVER") || !pszCups)
        GTEST_SKIP() << "no private CUPS server";
    const std::string cups = pszCups;
    ASSERT_EQ(std::system(("'" + std::string(QV_SOURCE_DIR) + "/scripts/cups-test.sh' class '" + cups + "' qv-farm 3")
                              .c_str()),
              0);
    const std::set<int> before = JobNumbers("-W completed -o qv-farm", "qv-farm");
    constexpr int kProcessors = 3, kRecords = 600, kBatch = 20, kKilled = 1;
    TempFolder root;
    struct Processor {
        std::string home, in, tmpl;
        int nPort = 0;
        pid_t pid = -1;
        std::vector<std::string> env;
    };
    std::vector<Processor> farm(kProcessors);
    std::ifstream sample(std::string(QV_SOURCE_DIR) + "/examples/sample.csv");
    std::string header, line;
    std::getline(sample, header);
    std::getline(sample, line);
    const std::string rest = line.substr(line.find(','));
    auto tag = [](int nRecord) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "Rec%05d", nRecord);
        return std::string(buf);
    };
    for (int k = 0; k < kProcessors; ++k) {
        Processor& p = farm[k];
        p.home = root / ("p" + std::to_string(k));
        p.in = p.home + "/in";
        fs::create_directories(p.in);
        // Each its own template: a request puts its data in the place of the template's own.
        p.tmpl = p.home + "/tmpl/sample.kbt";
        CopySampleWithItsData(p.tmpl);
        p.nPort = FreePort();
        ASSERT_GT(p.nPort, 0);
        WriteProcessorSettings(p.home + "/config", p.nPort, p.home);
        std::string text = header + "\n";
        for (int r = k * kRecords / kProcessors + 1; r <= (k + 1) * kRecords / kProcessors; ++r)
            text += tag(r) + rest + "\n";
        WriteText(p.in + "/range.csv", text);
        p.env = {"HOME=" + p.home, "XDG_CONFIG_HOME=" + p.home + "/config", "XDG_DATA_HOME=" + p.home + "/data",
                 "XDG_RUNTIME_DIR=" + p.home, "QT_QPA_PLATFORM=offscreen", "LPDEST=qv-farm"};
    }
    // Every child ends with the test, whatever happens.
    struct EndAll {
        std::vector<Processor>& farm;
        ~EndAll()
        {
            for (Processor& p : farm)
                if (p.pid > 0) {
                    ::kill(p.pid, SIGTERM);
                    WaitProgram(p.pid, 10000);
                }
        }
    } const endAll{farm};
    for (Processor& p : farm) {
        p.pid = StartProgram({QV_PROCESSOR}, p.env, p.home + "/out.txt");
        ASSERT_GT(p.pid, 0);
    }
    for (Processor& p : farm)
        ASSERT_TRUE(WaitUntil([&] { return PortAnswers(p.nPort); }, 30000)) << ReadText(p.home + "/out.txt");
    for (Processor& p : farm) {
        const std::string command = std::string("python3 '") + QV_SOURCE_DIR + "/tests/net/print_client.py' request " +
                                    std::to_string(p.nPort) + " '" + p.tmpl + "' '" + p.in + "/range.csv' '" + p.in +
                                    "/Archive' '" + p.in + "/Error' 1 " + std::to_string(kBatch) + " 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // The second is killed once a few jobs are through.
    Processor& killed = farm[kKilled];
    ASSERT_TRUE(WaitUntil(
        [&] { return JobNumbers("-W completed -o qv-farm", "qv-farm").size() >= before.size() + 8; }, 120000));
    ::kill(killed.pid, SIGKILL);
    WaitProgram(killed.pid, 10000);
    killed.pid = -1;
    killed.pid = StartProgram({QV_PROCESSOR}, killed.env, killed.home + "/again.txt");
    ASSERT_GT(killed.pid, 0);
    const bool bDone = WaitUntil(
        [&] {
            for (int k = 0; k < kProcessors; ++k)
                if (Files(farm[k].in + (k == kKilled ? "/Error" : "/Archive")).size() != 1)
                    return false;
            return true;
        },
        120000);
    // The others' last jobs end a moment after their files are moved; what stays unfinished is
    // the job the killed one had begun. It never ends: cancelled, as its operator would, and
    // left out below.
    EXPECT_TRUE(WaitUntil([] { return JobNumbers("-o qv-farm", "qv-farm").size() <= 1; }, 30000));
    ::usleep(3000000);
    const std::set<int> cut = JobNumbers("-o qv-farm", "qv-farm");
    EXPECT_LE(cut.size(), 1u);
    for (const int nJob : cut)
        ShellOutput("cancel -h \"$CUPS_SERVER\" qv-farm-" + std::to_string(nJob) + " 2>&1");
    const std::string killedLog = ChildLog(killed.home + "/data");
    ASSERT_TRUE(bDone) << killedLog;
    EXPECT_NE(killedLog.find("stopped while it printed the data file [" + killed.in + "/range.csv]"), std::string::npos)
        << killedLog;

    // Every record in the jobs that went through, read back from the documents CUPS kept.
    std::map<int, int> times;          // record -> how often printed
    std::vector<std::vector<int>> jobs;  // the records of each job
    for (const int nJob : JobNumbers("-W completed -o qv-farm", "qv-farm")) {
        if (before.count(nJob) || cut.count(nJob))
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "/spool/d%05d-001", nJob);
        const std::string text = PdfText(cups + name);
        std::vector<int> records;
        for (std::size_t at = 0; (at = text.find("Rec", at)) != std::string::npos; at += 3)
            if (at + 8 <= text.size() && std::isdigit(static_cast<unsigned char>(text[at + 3])))
                records.push_back(std::atoi(text.substr(at + 3, 5).c_str()));
        for (const int r : records)
            ++times[r];
        jobs.push_back(records);
    }
    for (const auto& [nRecord, nTimes] : times)
        EXPECT_EQ(nTimes, 1) << tag(nRecord);
    for (int k = 0; k < kProcessors; ++k) {
        const int nFirst = k * kRecords / kProcessors + 1, nLast = (k + 1) * kRecords / kProcessors;
        int nPrinted = 0;
        for (int r = nFirst; r <= nLast; ++r)
            nPrinted += times.count(r) ? 1 : 0;
        if (k != kKilled) {
            EXPECT_EQ(nPrinted, nLast - nFirst + 1) << k;
            continue;
        }
        // Whole jobs from the start of the range, nothing after the first gap.
        EXPECT_EQ(nPrinted % kBatch, 0) << nPrinted;
        for (int r = nFirst; r <= nLast; ++r)
            EXPECT_EQ(times.count(r) != 0, r < nFirst + nPrinted) << tag(r);
    }
    // Each job holds one batch, in record order.
    for (const std::vector<int>& records : jobs) {
        ASSERT_EQ(records.size(), static_cast<std::size_t>(kBatch));
        for (std::size_t i = 1; i < records.size(); ++i)
            EXPECT_EQ(records[i], records[i - 1] + 1);
        EXPECT_EQ((records[0] - 1) % kBatch, 0) << records[0];
    }
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(fs::exists(cups + "/out/qv-farm-" + std::to_string(k) + ".out")) << k;
}

}  // namespace unattended
