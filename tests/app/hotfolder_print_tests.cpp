// The automatic printing of an open template from its hot folder, as the user starts it (the
// view's command and its options dialog), through the real folder monitor and print-request
// worker; each print job is written to a PDF file of its own in place of a printer.
#include "autoprintdlg.h"
#include "childframe.h"
#include "qvautomation.h"
#include "quorvantisdoc.h"
#include "quorvantisview.h"

#include "sample_copy.h"

#include "../net/nettest_support.h"
#include "../support/child_process.h"
#include "../support/event_pump.h"
#include "../support/tempfolder.h"
#include "../support/u8text.h"

#include "barcode/pxbarcodeshapeex.h"
#include "manager/extabmodelmanager.h"
#include "print.h"
#include "profilestore.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"
#include "registry.h"
#include "uiscript.h"
#include "winapp.h"
#include "wnd_p.h"
#include "hotfolder.h"
#include "netmessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hotfolder_print {

namespace fs = std::filesystem;

// The sample's shape classes are created by name: linked in through a reference.
const CRuntimeClass* const kSampleClasses[] = {RUNTIME_CLASS(CPXBarcodeShapeEx)};

const std::string kHeader = "Name,Order,Amount,City,Country\n";

std::string Records(const std::string& tag, int n)
{
    std::string text = kHeader;
    for (int i = 1; i <= n; ++i)
        text += tag + " " + std::to_string(i) + "," + tag + "-" + std::to_string(i) + ",1.00,Oslo,Norway\n";
    return text;
}

// The printer's stand-in: every job to a new PDF file; a hook may run as a job starts.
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

template <class Pred>
bool Pump(Pred done, int nMilliseconds)
{
    return qv_test::PumpEventsUntil(done, nMilliseconds);
}

std::vector<std::string> Files(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file())
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The names as they were before the time stamp the archive adds.
std::vector<std::string> Originals(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::string& name : Files(folder)) {
        const std::size_t stamp = name.find("-(");
        const std::size_t dot = name.rfind('.');
        names.push_back(stamp == std::string::npos ? name : name.substr(0, stamp) + name.substr(dot));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class HotFolderPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        SetSettingsRoot(W(m_dir / "settings"));
        SetProfileRegistryKey(u"Corvane Software");
        SetProfileAppName(u"Quorvantis");
        SetDataRoot(W(m_dir / "data"));
        // A file counts as finished after half a second without change.
        CProfileStore().WriteProfileInt(u"Setting", HotFolderKeys::SettleTime, 500);
        fs::create_directories(Hot());
        fs::create_directories(m_dir / "pdf");
        MakeTemplate();
        Jobs::folder = m_dir / "pdf";
        Jobs::nJobs = 0;
        Jobs::onJob = nullptr;
        AfxSetPrintJobConfigure(&Jobs::Configure);

        m_app.AddDocTemplate(new CMultiDocTemplate(0, RUNTIME_CLASS(CQuorvantisDoc), RUNTIME_CLASS(CChildFrame),
                                                   RUNTIME_CLASS(CQuorvantisView)));
        m_pMain = new CMDIFrameWnd;
        ASSERT_TRUE(m_pMain->LoadFrame(1));
        m_app.m_pMainWnd = m_pMain;
        m_pAutomation = std::make_unique<CQvAutomation>();
        m_pDoc = dynamic_cast<CQuorvantisDoc*>(m_app.OpenDocumentFile(W(Tmpl())));
        ASSERT_NE(m_pDoc, nullptr);
        POSITION pos = m_pDoc->GetFirstViewPosition();
        m_pView = pos ? dynamic_cast<CQuorvantisView*>(m_pDoc->GetNextView(pos)) : nullptr;
        ASSERT_NE(m_pView, nullptr);
    }
    void TearDown() override
    {
        m_pAutomation.reset();
        for (CDocTemplate* pTemplate : m_app.GetDocTemplates()) {
            POSITION pos = pTemplate->GetFirstDocPosition();
            std::vector<CDocument*> docs;
            while (pos)
                docs.push_back(pTemplate->GetNextDoc(pos));
            for (CDocument* pDoc : docs)
                pDoc->OnCloseDocument();
        }
        if (m_pMain)
            m_pMain->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        AfxSetPrintJobConfigure(nullptr);
        Jobs::onJob = nullptr;
        SetSettingsRoot(CString());
        SetProfileRegistryKey(CString());
        SetProfileAppName(CString());
        SetDataRoot(CString());
    }

    std::string Tmpl() const { return m_dir / "tmpl/sample.kbt"; }
    std::string Hot() const { return m_dir / "hot"; }
    std::string Archive() const { return Hot() + "/Archive"; }
    std::string Error() const { return Hot() + "/Error"; }

    // The bundled sample with its own copy of the data beside it.
    void MakeTemplate() { CopySampleWithItsData(Tmpl()); }

    // The view's Automatic Print with its options dialog filled in as a user would.
    void StartAutomaticPrint(bool bProcessExisting)
    {
        CUiScript script([](const CString& step) { ADD_FAILURE() << "unexpected " << step.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            d.SetDlgItemText(IDC_AUTO_FOLDER, W(Hot()));
            d.SetDlgItemText(IDC_AUTO_INCLUDE, u"*.csv");
            d.CheckDlgButton(IDC_AUTO_EXISTING, bProcessExisting ? 1 : 0);
            d.OnOK();
        });
        m_pView->OnAutomaticPrint();
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_NE(m_pView->GetFolderHandler(), nullptr);
    }

    // Until every file left the hot folder and the worker is idle.
    bool WaitUntilEmpty(int nMilliseconds)
    {
        return Pump([&] { return Files(Hot()).empty(); }, nMilliseconds) && Settle();
    }
    // Some more time: nothing further may be printed.
    bool Settle()
    {
        Pump([] { return false; }, 1500);
        return true;
    }

    ScopedTestLog m_log;
    TempFolder m_dir;
    CWinApp m_app;
    CMDIFrameWnd* m_pMain = nullptr;
    std::unique_ptr<CQvAutomation> m_pAutomation;
    CQuorvantisDoc* m_pDoc = nullptr;
    CQuorvantisView* m_pView = nullptr;
};

TEST_F(HotFolderPrint, ASlowlyWrittenFileAndARenamedInFileArePrintedOnceWhole)
{
    StartAutomaticPrint(false);
    // Written by another process over three seconds, a record every half second.
    const std::string slow = Records("Slow", 6);
    ChildProcess writer;
    ASSERT_TRUE(writer.Start({"sh", "-c",
                              "exec >> '" + Hot() + "/slow.csv'; printf '" + kHeader.substr(0, kHeader.size() - 1) +
                                  "\\n'; for i in 1 2 3 4 5 6; do sleep 0.5; printf 'Slow %s,Slow-%s,1.00,Oslo,Norway\\n' "
                                  "$i $i; done"}));
    // Made elsewhere, then renamed into the folder.
    WriteText(m_dir / "renamed.tmp", Records("Moved", 2));
    fs::rename(m_dir / "renamed.tmp", Hot() + "/renamed.csv");
    ASSERT_TRUE(WaitUntilEmpty(60000)) << m_log.Text();
    EXPECT_EQ(Jobs::nJobs, 2);
    EXPECT_EQ(Originals(Archive()), (std::vector<std::string>{"renamed.csv", "slow.csv"}));
    for (const std::string& name : Files(Archive()))
        EXPECT_EQ(ReadText(Archive() + "/" + name), name.starts_with("slow") ? slow : Records("Moved", 2));
    EXPECT_TRUE(Files(Error()).empty());
}

TEST_F(HotFolderPrint, ManyFilesDroppedAtOnceArePrintedOnceEach)
{
    constexpr int kFiles = 200;
    StartAutomaticPrint(false);
    for (int i = 0; i < kFiles; ++i)
        WriteText(Hot() + "/drop" + std::to_string(1000 + i) + ".csv", Records("Drop" + std::to_string(i), 1));
    ASSERT_TRUE(WaitUntilEmpty(300000)) << m_log.Text();
    EXPECT_EQ(Jobs::nJobs, kFiles);
    std::vector<std::string> expected;
    for (int i = 0; i < kFiles; ++i)
        expected.push_back("drop" + std::to_string(1000 + i) + ".csv");
    EXPECT_EQ(Originals(Archive()), expected);
    EXPECT_TRUE(Files(Error()).empty());
}

TEST_F(HotFolderPrint, AFileRemovedBeforeItsTurnIsSkippedWithALogLineAndTheNextPrints)
{
    StartAutomaticPrint(false);
    // The user deletes b.csv while a.csv prints; b's request is queued already.
    Jobs::onJob = [this](int nJob) {
        if (nJob == 1)
            fs::remove(Hot() + "/b.csv");
    };
    for (const char* name : {"a", "b", "c"})
        WriteText(Hot() + "/" + name + ".csv", Records(name, 1));
    ASSERT_TRUE(WaitUntilEmpty(60000)) << m_log.Text();
    EXPECT_EQ(Jobs::nJobs, 2);
    EXPECT_EQ(Originals(Archive()), (std::vector<std::string>{"a.csv", "c.csv"}));
    EXPECT_TRUE(Files(Error()).empty());
    const std::string log = m_log.Text();
    const bool bSkipped =
        log.find("the data file [" + Hot() + "/b.csv] does not exist or has been deleted; skipped.") != std::string::npos ||
        log.find("the file [" + Hot() + "/b.csv] went away before it could be taken; skipped.") != std::string::npos;
    EXPECT_TRUE(bSkipped) << log;
    // The box that held every later request is not shown.
    EXPECT_EQ(log.find("File does not exist"), std::string::npos) << log;
}

// A hot folder's request whose file is swapped for a link to a file of the user's after it was
// queued: what the link points to is neither printed nor moved, nor is the link. The requests
// are queued as the folder queues them, from a folder no monitor watches, so that the swap
// comes at a point of the test's own.
TEST_F(HotFolderPrint, AQueuedFileSwappedForALinkIsNeitherPrintedNorMoved)
{
    struct Case {
        const char* when;
        bool bWhilePrinting;  // else before its turn
        int nJobs;
    } const cases[] = {{"before its turn", false, 0}, {"while it prints", true, 1}};
    int nRow = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const fs::path drop = m_dir / ("drop" + std::to_string(nRow++));
        fs::create_directories(drop);
        const std::string data = drop / "b.csv", secret = drop / "secret.csv";
        WriteText(secret, Records("Secret", 1));
        const auto swap = [&] {
            fs::remove(data);
            fs::create_symlink(secret, data);
        };
        WriteText(data, Records("b", 1));
        if (!c.bWhilePrinting)
            swap();
        const int nJobsBefore = Jobs::nJobs;
        Jobs::onJob = [&](int) { swap(); };
        PrintRequest request;
        request.m_strTemplate = W(Tmpl());
        request.m_strDataFile = W(data);
        request.m_strArchiveFolder = W(drop / "Archive");
        request.m_strErrorFolder = W(drop / "Error");
        m_pAutomation->QueuePrintRequest(request);
        const auto moved = [&] {
            std::error_code ec;
            return fs::directory_iterator(drop / "Archive", ec) != fs::directory_iterator() ||
                   fs::directory_iterator(drop / "Error", ec) != fs::directory_iterator();
        };
        const std::string notMoved = "the data file [" + data + "] was not moved.";
        ASSERT_TRUE(Pump([&] { return moved() || m_log.Text().find(notMoved) != std::string::npos; }, 60000))
            << m_log.Text();
        Jobs::onJob = nullptr;
        EXPECT_EQ(Jobs::nJobs - nJobsBefore, c.nJobs);
        EXPECT_FALSE(moved());
        EXPECT_TRUE(fs::is_symlink(data));
        EXPECT_EQ(ReadText(secret), Records("Secret", 1));
        EXPECT_NE(m_log.Text().find("the data file [" + data + "] is a link now; it is neither read nor moved."),
                  std::string::npos)
            << m_log.Text();
    }
}

TEST_F(HotFolderPrint, FilesThatCannotPrintGoToTheErrorFolderWithTheirReason)
{
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } const cases[] = {
        {"header.csv", kHeader, "holds no record."},
        {"fields.csv", "Name,Other\nAnn,x\n", "lacks the fields [Order, Amount, City, Country]."},
    };
    StartAutomaticPrint(false);
    for (const Case& c : cases)
        WriteText(Hot() + "/" + c.name, c.text);
    // A good file after them still prints.
    WriteText(Hot() + "/z-good.csv", Records("Good", 2));
    ASSERT_TRUE(WaitUntilEmpty(60000)) << m_log.Text();
    EXPECT_EQ(Jobs::nJobs, 1);
    EXPECT_EQ(Originals(Archive()), std::vector<std::string>{"z-good.csv"});
    EXPECT_EQ(Originals(Error()), (std::vector<std::string>{"fields.csv", "header.csv"}));
    const std::string log = m_log.Text();
    for (const Case& c : cases)
        EXPECT_NE(log.find("the data file [" + Hot() + "/" + c.name + "] " + c.reason), std::string::npos)
            << c.name << "\n" << log;
    // The template's own data is back after each.
    EXPECT_EQ(ReadText(m_dir / "tmpl/sample.csv"), ReadText(std::string(QV_SOURCE_DIR) + "/examples/sample.csv"));
}

TEST_F(HotFolderPrint, AFileLeftInTheFolderIsNamedAtStartAndPrintedOnlyWhenAsked)
{
    WriteText(Hot() + "/left.csv", Records("Left", 1));
    StartAutomaticPrint(false);
    Settle();
    EXPECT_EQ(Jobs::nJobs, 0);
    EXPECT_EQ(Files(Hot()), std::vector<std::string>{"left.csv"});
    EXPECT_NE(m_log.Text().find("started with the file [" + Hot() + "/left.csv] already in it"), std::string::npos)
        << m_log.Text();
    StartAutomaticPrint(true);
    ASSERT_TRUE(WaitUntilEmpty(60000)) << m_log.Text();
    EXPECT_EQ(Jobs::nJobs, 1);
    EXPECT_EQ(Originals(Archive()), std::vector<std::string>{"left.csv"});
}

// A template kept in its hot folder: its own data file is never printed with itself, reached
// by the folder's name or through a link to the folder; a file whose name differs only in
// letter case is another file and prints.
TEST_F(HotFolderPrint, OnlyTheTemplatesOwnDataFileStaysInTheFolder)
{
    const std::string own = Hot() + "/own.kbt";
    CopySampleWithItsData(own);
    const std::string ownData = Hot() + "/sample.csv";
    const std::string ownText = ReadText(ownData);
    fs::create_symlink(Hot(), m_dir / "hot-link");
    auto* pDoc = dynamic_cast<CQuorvantisDoc*>(m_app.OpenDocumentFile(W(own)));
    ASSERT_NE(pDoc, nullptr);
    POSITION pos = pDoc->GetFirstViewPosition();
    auto* pView = pos ? dynamic_cast<CQuorvantisView*>(pDoc->GetNextView(pos)) : nullptr;
    ASSERT_NE(pView, nullptr);
    struct Case {
        std::string folder;       // as the user types it
        const char* pszDropped;   // a file dropped after the start, or null
    } const cases[] = {
        {Hot(), "SAMPLE.csv"},
        {m_dir / "hot-link", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const int nJobsBefore = Jobs::nJobs;
        CUiScript script([](const CString& step) { ADD_FAILURE() << "unexpected " << step.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            d.SetDlgItemText(IDC_AUTO_FOLDER, W(c.folder));
            d.SetDlgItemText(IDC_AUTO_INCLUDE, u"*.csv");
            d.CheckDlgButton(IDC_AUTO_EXISTING, 1);
            d.OnOK();
        });
        pView->OnAutomaticPrint();
        if (c.pszDropped) {
            WriteText(Hot() + "/" + c.pszDropped, Records("Dropped", 2));
            ASSERT_TRUE(Pump([&] { return !fs::exists(Hot() + "/" + c.pszDropped); }, 20000)) << m_log.Text();
        }
        Settle();
        EXPECT_EQ(Jobs::nJobs - nJobsBefore, c.pszDropped ? 1 : 0);
        EXPECT_EQ(Files(Hot()), (std::vector<std::string>{"own.kbt", "sample.csv"}));
        EXPECT_EQ(ReadText(ownData), ownText);
        EXPECT_EQ(Originals(Archive()), c.pszDropped ? std::vector<std::string>{c.pszDropped} : std::vector<std::string>{});
        EXPECT_TRUE(Files(Error()).empty());
        for (const std::string& name : Files(Archive()))
            fs::remove(Archive() + "/" + name);
    }
}

}  // namespace hotfolder_print
