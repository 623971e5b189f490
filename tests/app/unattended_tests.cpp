// The processor left to its unattended work, as its own start-up puts it together without a
// screen: the print server started with the program, requests from a real client, and the
// user's own commands while a request prints.
#include "processor_end.h"
#include "mainframe.h"
#include "printserverlink.h"
#include "processorapp.h"

#include "sample_copy.h"

#include "../net/nettest_support.h"
#include "../support/tempfolder.h"

#include "languagedlg.h"
#include "manager/extabmodelmanager.h"
#include "print.h"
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
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace unattended {

namespace fs = std::filesystem;

CString W(const std::string& s) { return CString::FromUtf8(s); }

template <class Pred>
bool Pump(Pred done, int nMilliseconds)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < nMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

int FreePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int nPort = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        nPort = ntohs(a.sin_port);
    ::close(s);
    return nPort;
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

}  // namespace unattended
