// The processor's start-up: a later process hands its file to the running one, the language
// dialog comes before any window, a refused sign-in ends the start, a file on the command line
// opens without Welcome, and a start without a screen shows nothing and logs its messages.
#include "processorapp.h"

#include "languagedlg.h"
#include "systemconfig.h"

#include "../support/graphics_folder_check.h"
#include "../support/child_process.h"
#include "../support/descriptor_limit.h"
#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"
#include "../support/u8text.h"

#include "core/focanvasdialoghooks.h"
#include "core/fopropdialogrunner.h"
#include "dialog.h"
#include "docview.h"
#include "frame.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "property/fodefstyle.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "proxy/zelproxy.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "coll.h"
#include "dc.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QApplication>
#include <QImage>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

template <typename Condition>
bool PaWaitFor(Condition condition, int nMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Whether the process has a local socket whose name starts with the prefix.
bool PaHoldsSocket(pid_t pid, const std::string& prefix)
{
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::vector<std::string> inodes;
    while (std::getline(table, line)) {
        if (line.find(" " + prefix) == std::string::npos)
            continue;
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 7 && fields >> field; ++i) {
        }
        inodes.push_back("socket:[" + field + "]");
    }
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
        for (const std::string& inode : inodes)
            if (target == inode)
                return true;
    }
    return false;
}

class ProcessorAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
const auto* const kProcessorAppEnv = ::testing::AddGlobalTestEnvironment(new ProcessorAppEnvironment);

// The visible top-level windows other than the one named.
std::vector<std::string> VisibleWindows(const QWidget* pExcept = nullptr)
{
    std::vector<std::string> names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != pExcept && (!pExcept || !pExcept->isAncestorOf(w)))
            names.push_back(w->metaObject()->className() + std::string(":") + w->windowTitle().toStdString());
    return names;
}

// What start-up asked of the windows above it, in order.
struct RecordingAppHooks : CProcessorAppHooks {
    std::vector<std::string> steps;
    void ShowWelcome() override { steps.push_back("welcome"); }
    int RunWelcome(const std::vector<CString>&, CString&) override
    {
        ShowWelcome();
        return 0;
    }
    void ShowUserInformation(const CString&) override { steps.push_back("user information"); }
};

// What the log received while it lives.
struct AppLogCapture {
    static inline std::vector<std::string> lines;
    QtMessageHandler previous;
    AppLogCapture() : previous(qInstallMessageHandler(&AppLogCapture::Take)) { lines.clear(); }
    ~AppLogCapture() { qInstallMessageHandler(previous); }
    static void Take(QtMsgType, const QMessageLogContext&, const QString& text) { lines.push_back(text.toStdString()); }
    static bool Has(const std::string& text)
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

class ProcessorStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(CString::FromUtf8(m_dir.path()));
        SetProcessorAppHooks(&m_hooks);
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
    }
    void TearDown() override
    {
        SetProcessorAppHooks(nullptr);
        GetSystemConfig().m_nNeedUserMGR = 0;
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
        SetModuleFolder(CString());
    }
    // Documents and main window go, then the application's exit.
    static void Shutdown(CProcessorApp& app)
    {
        app.CloseAllDocuments(FALSE);
        if (app.m_pMainWnd) {
            app.m_pMainWnd->DestroyWindow();
            app.m_pMainWnd = nullptr;
        }
        app.ExitInstance();
    }
    std::function<void(const CString&)> Unexpected()
    {
        return [this](const CString& strStep) { m_unexpected.push_back(U8(strStep)); };
    }
    // A template of one page, saved under the name.
    std::string SaveTemplate(const std::string& name)
    {
        CExtTabModelManager tmpl;
        static_cast<CExtTabModel*>(tmpl.NewPage(u"One"))->AddNewShape(2, CRect(10, 10, 200, 40), u"Text");
        const std::string path = m_dir / name;
        EXPECT_TRUE(tmpl.SaveToFile(CString::FromUtf8(path))) << U8(tmpl.GetFileError());
        return path;
    }

    TempFolder m_dir;
    RecordingAppHooks m_hooks;
    std::vector<std::string> m_unexpected;
};

TEST_F(ProcessorStartup, LanguageDialogComesBeforeAnyOtherWindow)
{
    CLanguageDlg::WriteStoredLanguage(0);
    CProcessorApp app;
    std::vector<std::string> windowsAtDialog{"not shown"};
    {
        CUiScript script(Unexpected());
        script.RunDialog([&](CDialog& dlg) {
            auto* pLang = dynamic_cast<CLanguageDlg*>(&dlg);
            m_hooks.steps.push_back(pLang ? "language" : "other dialog");
            windowsAtDialog = VisibleWindows(dlg.GetWidget());
            if (!pLang) {
                dlg.EndDialog(IDCANCEL);
                return;
            }
            // Italian: a language without a resource library keeps the built-in texts.
            pLang->m_wndList.SetCurSel(3);
            pLang->OnOK();
        });
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(m_hooks.steps, (std::vector<std::string>{"language", "welcome", "user information"}));
        EXPECT_EQ(windowsAtDialog, std::vector<std::string>{});
        ASSERT_NE(app.m_pMainWnd, nullptr);
        EXPECT_TRUE(app.m_pMainWnd->GetWidget()->isVisible());
        Shutdown(app);
    }
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
    // The choice is kept: the next start asks nothing.
    EXPECT_EQ(app.m_nLanguage, 1040);
    EXPECT_EQ(CLanguageDlg::ReadStoredLanguage(), 1040);
}

TEST_F(ProcessorStartup, SignInDecidesBeforeAnyWindow)
{
    struct Case {
        int nAnswer;
        BOOL bStarts;
    };
    for (const Case& c : {Case{IDCANCEL, FALSE}, Case{IDOK, TRUE}}) {
        SCOPED_TRACE(c.nAnswer);
        GetSystemConfig().m_nNeedUserMGR = 1;
        GetSystemConfig().Save();
        m_hooks.steps.clear();
        m_unexpected.clear();
        CProcessorApp app;
        std::vector<std::string> windowsAtSignIn{"not asked"};
        {
            CUiScript script(Unexpected());
            script.AnswerMessageBox(c.nAnswer);
            // Any dialog before the sign-in would take this answer instead.
            EXPECT_EQ(app.InitInstance(), c.bStarts);
            ASSERT_EQ(script.m_messages.size(), 1u);
            EXPECT_NE(U8(script.m_messages[0]).find("Sign in"), std::string::npos);
            if (!c.bStarts) {
                EXPECT_EQ(app.m_pMainWnd, nullptr);
                EXPECT_EQ(VisibleWindows(), std::vector<std::string>{});
                EXPECT_TRUE(m_hooks.steps.empty());
                EXPECT_TRUE(app.m_strUserName.IsEmpty());
            } else {
                EXPECT_FALSE(app.m_strUserName.IsEmpty());
                EXPECT_EQ(app.m_strUserKey, app.m_strUserName);
            }
            Shutdown(app);
        }
        EXPECT_TRUE(m_unexpected.empty());
    }
}

TEST_F(ProcessorStartup, FileArgumentOpensWithoutWelcome)
{
    const std::string path = SaveTemplate("one.kbt");
    CProcessorApp app;
    app.m_arguments = {CString::FromUtf8(path)};
    {
        CUiScript script(Unexpected());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(m_hooks.steps, std::vector<std::string>{"user information"});
        ASSERT_NE(app.m_pDocTemplate, nullptr);
        POSITION pos = app.m_pDocTemplate->GetFirstDocPosition();
        CDocument* pDoc = pos ? app.m_pDocTemplate->GetNextDoc(pos) : nullptr;
        ASSERT_NE(pDoc, nullptr);
        EXPECT_EQ(U8(pDoc->GetPathName()), path);
        ASSERT_FALSE(app.GetRecentFiles().empty());
        EXPECT_EQ(U8(app.GetRecentFiles().front()), path);
        Shutdown(app);
    }
    EXPECT_TRUE(m_unexpected.empty());
    // The recent list is read back by the next start.
    CProcessorApp next;
    next.SetRegistryKey(CProcessorApp::kRegistryKey);
    EXPECT_EQ(U8(next.GetProfileString(CProcessorApp::kRecentSection, u"File1")), path);
}

TEST_F(ProcessorStartup, BatchStartShowsNoWindowAndLogsMessages)
{
    CLanguageDlg::WriteStoredLanguage(0);
    AppLogCapture log;
    CProcessorApp app;
    ASSERT_TRUE(app.InitInstance());
    // No language dialog (0 keeps the built-in texts), splash, Welcome or user information.
    EXPECT_EQ(app.m_nLanguage, 0);
    EXPECT_TRUE(m_hooks.steps.empty());
    // The design canvas's table tool asks its layout through the real dialog.
    EXPECT_NE(FOGetCanvasDialogHooks().pfnAskTableLayout, nullptr);
    // So do the property dialogs.
    for (int nKind : {FO_PROPDLG_LINE, FO_PROPDLG_TEXT, FO_PROPDLG_FILL, FO_PROPDLG_POSITION})
        EXPECT_NE(FOGetPropDialogRunner(nKind), nullptr) << nKind;
    EXPECT_EQ(VisibleWindows(), std::vector<std::string>{});
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.ShowMessage(u"Batch message one", MB_OKCANCEL), IDOK);
    EXPECT_TRUE(AppLogCapture::Has("Batch message one"));
    // The application's name is back after the box.
    EXPECT_EQ(U8(app.m_strAppName), "Quorvantis");
    Shutdown(app);
}

// Start-up turns the style defaults off: a new shape takes its built-in shadow defaults, not
// those of the first default style, even when that style asks for others.
TEST_F(ProcessorStartup, ShapesTakeTheirBuiltInDefaultsNotTheStyles)
{
    const ScopedRestore<BOOL> styleDefaults(FOGetGlobalResources().m_bUseStyleDefaults, TRUE);
    CFOPShapeDefaultStyle style;
    style.m_crShadowColor = RGB(1, 2, 3);
    const ScopedRestore<CFOPShapeDefaultStyle> firstStyle(FOGetDefStyleData().m_style1, style);
    CProcessorApp app;
    ASSERT_TRUE(app.InitInstance());
    CFODrawShape shape;
    int nBrushType = -1;
    COLORREF crShadow = 0;
    EXPECT_TRUE(shape.GetPropInt(nBrushType, P_ID_SHADOW_BRUSHTYPE));
    EXPECT_EQ(nBrushType, 1);
    EXPECT_TRUE(shape.GetPropColor(crShadow, P_ID_SHADOW_COLOR));
    EXPECT_EQ(crShadow, FOGetGlobalResources().m_crBtnShadow);
    Shutdown(app);
}

// Start-up hands the program's graphics folder to the kit: a table cell that names a picture
// by its file name alone finds it there, as picture shapes do.
TEST_F(ProcessorStartup, ATableCellFindsItsPictureInTheGraphicsFolder)
{
    const ScopedRestore<CString> graphics(FOGetGlobalResources().m_strGraphicsFolder, CString());
    CProcessorApp app;
    ASSERT_TRUE(app.InitInstance());
    ExpectATableCellFindsItsPictureInTheGraphicsFolder();
    Shutdown(app);
}

TEST_F(ProcessorStartup, DrawGdiSelelectChoosesTheVisualProxy)
{
    for (const int nSelect : {1, 0}) {
        SCOPED_TRACE(nSelect);
        CProcessorApp app;
        app.SetRegistryKey(CProcessorApp::kRegistryKey);
        app.WriteProfileInt(u"Setting", u"DrawGdiSelelect", nSelect);
        ASSERT_TRUE(app.InitInstance());
        CFOPVisualProxy* pProxy = FOGetVisualProxy();
        EXPECT_EQ(dynamic_cast<CZelPlusVisualProxy*>(pProxy) != nullptr, nSelect == 1);
        EXPECT_EQ(dynamic_cast<CZelVisualProxy*>(pProxy) != nullptr, nSelect == 0);
        Shutdown(app);
    }
}

// The environment of a program started with a home of its own in the folder.
std::vector<std::string> ProgramHomeEnv(const TempFolder& home)
{
    std::filesystem::create_directories(home / "config");
    std::filesystem::create_directories(home / "data");
    return {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + (home / "config"), "XDG_DATA_HOME=" + (home / "data"),
            "XDG_RUNTIME_DIR=" + home.path(), "QT_QPA_PLATFORM=offscreen"};
}

// Each program started with a soft limit of 1,024 descriptors serves with its hard limit.
TEST(ProgramStart, EachRaisesItsDescriptorLimitToTheHardOne)
{
    for (const char* program : {QV_PROCESSOR, QV_DESIGNER}) {
        SCOPED_TRACE(program);
        TempFolder home;
        const std::vector<std::string> env = ProgramHomeEnv(home);
        const auto [soft, hard] = qv_test::DescriptorLimitOfStartedProgram({program}, env, home / "out.txt");
        if (hard.empty())
            GTEST_SKIP() << "this machine's hard descriptor limit does not tell a raised limit apart";
        EXPECT_EQ(soft, hard) << ReadText(home / "out.txt");
    }
}

// The program itself, twice, with a home of its own.
TEST(ProcessorProgram, SecondStartHandsItsFileToTheFirstAndEnds)
{
    TempFolder home;
    const std::vector<std::string> env = ProgramHomeEnv(home);
    const std::string firstLog = home / "first.txt";
    const std::string secondLog = home / "second.txt";
    const pid_t first = StartProgram({QV_PROCESSOR}, env, firstLog);
    ASSERT_GT(first, 0);
    // The first listens once one of its sockets carries the name.
    const std::string name = "@Quorvantis-" + std::to_string(::getuid()) + "-";
    const bool bListening = PaWaitFor([&] { return PaHoldsSocket(first, name); }, 30000);
    // A file that is not there, named relative to the second's folder: the first reports it by
    // its full name, which shows it got it.
    const std::string handed = home / "handed-over.kbt";
    const int nSecond =
        bListening ? WaitProgram(StartProgram({QV_PROCESSOR, "handed-over.kbt"}, env, secondLog, home.path()), 30000) : -2;
    const bool bOpened = PaWaitFor([&] { return ReadText(firstLog).find(handed) != std::string::npos; }, 20000);
    ::kill(first, SIGTERM);
    WaitProgram(first, 10000);
    ASSERT_TRUE(bListening) << ReadText(firstLog);
    EXPECT_EQ(nSecond, 0) << ReadText(secondLog);
    EXPECT_TRUE(bOpened) << ReadText(firstLog);
    EXPECT_EQ(ReadText(secondLog).find(handed), std::string::npos);
}

}  // namespace
