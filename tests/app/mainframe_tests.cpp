// The processor's main frame and the application's commands: the ribbon's order and its
// settings, panes on small screens, closing with its questions, dropped files, paths sent by
// another program, opening what is open, the designer hand-over and the print server commands.
#include "../support/readme_ports.h"
#include "../support/free_port.h"
#include "processor_end.h"
#include "mainframe.h"
#include "qvautomation.h"
#include "processorapp.h"
#include "quickhelppane.h"

#include "agencyinfo.h"
#include "copydatachannel.h"
#include "quorvantisdoc.h"
#include "quorvantisview.h"

#include "../support/scoped_restore.h"
#include "../support/child_process.h"
#include "../support/close_questions_table.h"
#include "../support/program_loop.h"
#include "../support/scoped_env.h"
#include "../support/tempfolder.h"
#include "../support/u8text.h"
#include "../support/xdisplay_tools.h"

#include "dialog.h"
#include "docview.h"
#include "dockpane.h"
#include "frame.h"
#include "languagedlg.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "page/fodatamodel.h"
#include "printserverlink.h"
#include "pxtabpageview.h"
#include "profilestore.h"
#include "registry.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "ribbon.h"
#include "shellopen.h"
#include "statusbar.h"
#include "action/foscaleaction.h"
#include "systemconfig.h"
#include "uiscript.h"
#include "wnd_p.h"
#include "zelserverthread.h"

#include "picture/fopictograms.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <QWindow>

namespace {

// googletest runs an environment's SetUp before the tests it is about to run, so the application
// object that widgets depend on exists by the time the first fixture makes a window.
class MfEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
// The constant only gives the call a place at namespace scope: it runs during static
// initialisation, before the tests are started. googletest takes over the object and deletes it,
// so it must not be deleted here.
const auto* const kMfEnv = ::testing::AddGlobalTestEnvironment(new MfEnvironment);

// Lines of `ss -ltn` that listen on the port.
int MfListening(int nPort)
{
    // The H flag leaves out the heading, so every line read stands for a listening socket. One
    // port served on two addresses gives two lines, which is why callers compare with exactly 1.
    FILE* p = ::popen("ss -ltnH", "r");
    // A pipe that cannot be opened answers -1, which is neither "free" (0) nor "listening once"
    // (1). Callers testing for != 0 therefore treat the port as taken.
    if (!p)
        return -1;
    int n = 0;
    char line[512];
    // The colon in front and the blank behind make the number match as a whole: for 5267 the text
    // is ":5267 ", which is found neither in ":52670 " nor in ":15267 ".
    const std::string tail = ":" + std::to_string(nPort) + " ";
    while (std::fgets(line, sizeof(line), p))
        if (std::string(line).find(tail) != std::string::npos)
            ++n;
    ::pclose(p);
    return n;
}

// The UTF-16LE text of a log file.
std::string MfLogText(const std::string& bytes)
{
    // The byte order mark FF FE is skipped if it is there. The size is tested first, so an empty
    // or one-byte text is not indexed.
    const std::size_t nSkip = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE' ? 2 : 0;
    // The remaining bytes are counted in pairs and an odd last byte is dropped: 7 bytes with a
    // mark give (7 - 2) / 2 = 2 characters. That matters for a log read while its writer is still
    // adding to it. Text passed on without its mark is taken in the machine's own byte order.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + nSkip),
                              static_cast<qsizetype>((bytes.size() - nSkip) / 2))
        .toStdString();
}

// Everything the hooks were asked, in order.
struct MfAppHooks : CProcessorAppHooks {
    // What RunWelcome hands back. With 0 the application opens nothing, so a test that does not
    // care about Welcome can leave the field alone; the others set it before they trigger the
    // command.
    int nWelcomeResult = 0;
    CString strPrintLog;
    // Read when the program asks, not when the hooks are installed, so a test can set strPrintLog
    // at any time before it sends the command.
    CString GetPrintLogPath() override { return strPrintLog; }
    CString strWelcomePick;
    std::vector<std::string> steps;
    // Stands in for the Welcome window: nothing modal appears, the call returns at once with the
    // prepared pick and result.
    int RunWelcome(const std::vector<CString>& files, CString& strPicked) override
    {
        steps.push_back("welcome " + std::to_string(files.size()));
        // The pick is handed over whatever the result is. A case can so combine a valid path with
        // result 0 and show that the result alone decides whether it is opened.
        strPicked = strWelcomePick;
        return nWelcomeResult;
    }
};

// One program per test, in folders of its own. SetUp redirects the process-wide settings, Start
// makes the application and its frame, Shutdown ends them, and TearDown gives the globals back.
// Start and Shutdown may alternate several times within a test, which is how the table-driven
// tests go through their cases.
class MainFrameTest : public ::testing::Test {
protected:
    // The old settings root is read before it is replaced, since TearDown has to give it back. The
    // folders come before anything is stored: WriteStoredLanguage would otherwise write to the
    // settings of whoever runs the tests.
    void SetUp() override
    {
        // Settings and data of this test alone.
        m_strOldSettings = GetSettingsRoot();
        SetSettingsRoot(CString::FromUtf8(m_dir / "config"));
        SetDataRoot(CString::FromUtf8(m_dir / "data"));
        SetModuleFolder(CString::FromUtf8(m_dir.path()));
        // The program keeps a pointer to a member of this fixture, so TearDown has to withdraw it
        // before the fixture is destroyed.
        SetProcessorAppHooks(&m_hooks);
        // With a language stored, the start has no reason to ask for one, a question no test here
        // has an answer for.
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
        // A fixed size keeps the pane layout independent of the machine. 1920 x 1080 is large
        // enough that the side panes are neither tabbed nor hidden; tests of small screens set
        // another size before they call Start.
        CMainFrame::SetScreenSizeForTests(1920, 1080);
    }
    void TearDown() override
    {
        // The program ends first, while its hooks, folders and settings are still in place,
        // because closing writes settings and may consult the hooks. Taking the globals away
        // earlier would let the closing program work with those of the next test or of the user.
        Shutdown();
        SetProcessorAppHooks(nullptr);
        SetShellOpenHandler(nullptr);
        CMainFrame::SetScreenSizeForTests(0, 0);
        // The configuration is a global object that outlives the application. Without this reset a
        // test that switches on the match tray or user management would change the ribbon of the
        // tests after it.
        GetSystemConfig() = CSystemConfig();
        SetModuleFolder(CString());
        SetDataRoot(CString());
        SetSettingsRoot(m_strOldSettings);
    }
    // A start without a screen; the settings of section "Setting" first.
    CMainFrame* Start(const std::vector<std::pair<const char16_t*, int>>& settings = {})
    {
        // The new application is built before the assignment lets go of an old one, so a test that
        // starts again must have called Shutdown first, or two would exist at once.
        m_pApp = std::make_unique<CProcessorApp>();
        // The key comes before the settings: WriteProfileInt has to store them where InitInstance
        // will look for them. The settings in turn come before InitInstance, since panes, status
        // bar and print server are set up from them during the start.
        m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
        for (const auto& [pszEntry, nValue] : settings)
            m_pApp->WriteProfileInt(u"Setting", pszEntry, nValue);
        // A failed start is recorded but does not stop the test here, as a function that returns a
        // value cannot use ASSERT. Callers therefore check the returned frame against null before
        // using it.
        EXPECT_TRUE(m_pApp->InitInstance());
        return GetMainFrame();
    }
    // Also called when there is nothing left to end: TearDown calls it after tests that have shut
    // down themselves, and some tests empty m_pApp before it runs.
    void Shutdown()
    {
        EndProcessor(m_pApp, false);
    }
    // Gives a script the place to report steps the test did not prepare. They are collected as
    // text instead of failing on the spot, and the test checks the list at its end. The front()
    // streamed into those checks is evaluated only when the check fails, so an empty list is not
    // read. The function captures this and must not outlive the fixture.
    std::function<void(const CString&)> Unexpected()
    {
        return [this](const CString& strStep) { m_unexpected.push_back(U8(strStep)); };
    }
    // Writes a real template through the program's own model: one page named One with a single
    // text shape, a count later tests rely on. A file of the same name is written anew. The name
    // may contain a subfolder, which the caller has to create first.
    std::string SaveTemplate(const std::string& name)
    {
        CExtTabModelManager tmpl;
        static_cast<CExtTabModel*>(tmpl.NewPage(u"One"))->AddNewShape(2, CRect(10, 10, 200, 40), u"Text");
        const std::string path = m_dir / name;
        EXPECT_TRUE(tmpl.SaveToFile(CString::FromUtf8(path))) << U8(tmpl.GetFileError());
        return path;
    }
    // Gives null when the file cannot be opened, so callers assert the result before they use the
    // document.
    CDocument* Open(const std::string& path) { return m_pApp->OpenDocumentFile(CString::FromUtf8(path)); }
    void Drop(CMainFrame* pFrame, const std::vector<std::string>& files)
    {
        // The events hold just a pointer to this data, so it has to live until both have been
        // delivered. sendEvent delivers directly, so whatever the drop causes has happened by the
        // time the function returns.
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& f : files)
            urls << QUrl::fromLocalFile(QString::fromStdString(f));
        data.setUrls(urls);
        // Qt sends a drop to a widget after a drag has entered it, so the enter event goes first,
        // with the same data and buttons.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pFrame->GetWidget(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pFrame->GetWidget(), &drop);
    }
    // The order counts, because tests compare the whole list: templates stand in the order they
    // were opened, and one that is closed and read again moves to the end.
    std::vector<std::string> OpenPaths() const
    {
        std::vector<CString> paths;
        m_pApp->GetOpenDocumentPaths(paths);
        std::vector<std::string> out;
        for (const CString& p : paths)
            out.push_back(U8(p));
        return out;
    }
    // A missing category yields an empty list, so the comparison with the expected names fails
    // with a readable message instead of the test crashing.
    static std::vector<std::string> PanelNames(CRibbonCategory* pCategory)
    {
        std::vector<std::string> names;
        for (int i = 0; pCategory && i < pCategory->GetPanelCount(); ++i)
            names.push_back(U8(pCategory->GetPanel(i)->GetName()));
        return names;
    }

    // Members are destroyed from the last to the first: the application goes before the hooks it
    // points to, and the folder goes last, when nothing uses its files any more. Keep this order
    // when adding members.
    TempFolder m_dir;
    CString m_strOldSettings;
    MfAppHooks m_hooks;
    std::unique_ptr<CProcessorApp> m_pApp;
    std::vector<std::string> m_unexpected;
};

// Four starts, each with another configuration, show which groups and buttons depend on it: the
// match tray adds one command to Setup, user management adds the Tool group, and the user button
// within that group shows only if passwords are needed too.
TEST_F(MainFrameTest, RibbonFollowsMatchTrayAndUserManagement)
{
    struct Case {
        int nUseMatchTray;
        int nNeedUserMGR;
        int nNotNeedPWD;
        std::vector<UINT> setup;
        bool bTool;
        bool bUserButton;
    };
    // The two lists differ in one entry: with the match tray on, 32834 stands in second place,
    // right after 57605. Comparing whole lists checks the position as well as the presence.
    const std::vector<UINT> plainSetup{57605, 32835, 32787, 32777, 32841};
    const std::vector<UINT> matchSetup{57605, 32834, 32835, 32787, 32777, 32841};
    for (const Case& c : {Case{0, 0, 0, plainSetup, false, false}, Case{1, 0, 0, matchSetup, false, false},
                          Case{0, 1, 0, plainSetup, true, true}, Case{0, 1, 1, plainSetup, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.nUseMatchTray << c.nNeedUserMGR << c.nNotNeedPWD);
        GetSystemConfig().m_nUseMatchTray = c.nUseMatchTray;
        GetSystemConfig().m_nNeedUserMGR = c.nNeedUserMGR;
        GetSystemConfig().m_nNotNeedPWD = c.nNotNeedPWD;
        // Set in the global object and saved too, so that a start that reads the configuration
        // from the settings finds the same values as one that uses the object in memory.
        GetSystemConfig().Save();
        CMainFrame* pFrame = Start();
        ASSERT_NE(pFrame, nullptr);
        CRibbonBar* pRibbon = pFrame->GetRibbon();
        // An assertion, not an expectation, because the lines below take the categories by index.
        ASSERT_EQ(pRibbon->GetCategoryCount(), 2);
        EXPECT_EQ(U8(pRibbon->GetCategory(0)->GetName()), " HOME ");
        EXPECT_EQ(PanelNames(pRibbon->GetCategory(0)),
                  (std::vector<std::string>{"File", "Setup", "Print", "Template", "Data", "Operating", "Record"}));
        // The expected names are put together in display order, so Tool has to be added between
        // the fixed names and Window, not after them.
        std::vector<std::string> other{"Design", "Task", "Workflow", "Zoom", "System Log", "Page", "Data"};
        if (c.bTool)
            other.push_back("Tool");
        other.push_back("Window");
        EXPECT_EQ(PanelNames(pRibbon->GetCategory(1)), other);
        CRibbonPanel* pSetup = pRibbon->GetCategory(0)->FindPanel(u"Setup");
        ASSERT_NE(pSetup, nullptr);
        std::vector<UINT> ids;
        for (int i = 0; i < pSetup->GetControlCount(); ++i)
            ids.push_back(pSetup->GetControlID(i));
        EXPECT_EQ(ids, c.setup);
        // The button belongs to the Tool group, so its visibility is looked at only in the two
        // cases that have the group: shown with 0,1,0 and hidden with 0,1,1.
        if (c.bTool) {
            EXPECT_EQ(pRibbon->IsCommandVisible(69) != FALSE, c.bUserButton);
        }
        // The ribbon is built at the start, so each case needs a program of its own.
        Shutdown();
    }
}

// Whether the ribbon's Expand and Minimize buttons show.
std::pair<bool, bool> ExpandAndMinimizeShown(CRibbonBar* pRibbon)
{
    // The buttons are found by object name, which carries the command number.
    auto* pExpand = pRibbon->GetWidget()->findChild<QToolButton*>(QStringLiteral("command_32844"));
    auto* pMinimize = pRibbon->GetWidget()->findChild<QToolButton*>(QStringLiteral("command_32845"));
    // A button that does not exist counts as not shown. isHidden asks for the button's own state,
    // while isVisible would also be false whenever a parent is not on the screen, as can happen in
    // a run without a display.
    return std::pair<bool, bool>(pExpand && !pExpand->isHidden(), pMinimize && !pMinimize->isHidden());
}

// The state is checked right after the start, then after minimize, expand and minimize again, so
// both directions and a repeat are covered. Every step expects exactly one of the two buttons.
TEST_F(MainFrameTest, MinimizeAndExpandAreNeverVisibleTogether)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CRibbonBar* pRibbon = pFrame->GetRibbon();
    auto buttons = [pRibbon] { return ExpandAndMinimizeShown(pRibbon); };
    EXPECT_EQ(buttons(), std::make_pair(false, true));
    for (const UINT nID : {ID_MF_RIBBON_MINIMIZE, ID_MF_RIBBON_EXPAND, ID_MF_RIBBON_MINIMIZE}) {
        pFrame->SendMessage(WM_COMMAND, nID);
        // No program loop runs in this test, so the update a loop would make when idle is called
        // by hand; the buttons are compared after it.
        pFrame->OnIdleUpdateCmdUI();
        const bool bMinimized = pRibbon->IsMinimized() != FALSE;
        EXPECT_EQ(bMinimized, nID == ID_MF_RIBBON_MINIMIZE);
        // The pair is (Expand, Minimize): a minimized ribbon gives (true, false), an expanded one
        // (false, true).
        EXPECT_EQ(buttons(), std::make_pair(bMinimized, !bMinimized));
    }
}

// Left alone after start-up, the processor's own loop sleeps: almost no CPU over 3 s. The
// ribbon still follows each posted command, through the idle update alone: Print Preview is
// enabled while a template is open, not after Close.
TEST_F(MainFrameTest, TheIdleLoopSleepsAndTheRibbonFollowsTheCommands)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(Open(SaveTemplate("idle.kbt")), nullptr);
    auto* pPreview = pFrame->GetRibbon()->GetWidget()->findChild<QToolButton*>(QStringLiteral("command_57609"));
    ASSERT_NE(pPreview, nullptr);
    // Both flags begin with the opposite of the expected value, so a step that is not reached
    // fails the test instead of passing unnoticed.
    bool bIdle = false, bClosed = true;
    double cpu = -1;
    // Taken before the loop begins, so the first idle updates after the start count towards the
    // limit as well.
    const double start = ProcessCpuSeconds();
    // The first step measures, looks at the button and then posts Close. Posting leaves the
    // command to the loop, and the second step, a little later, sees what the loop's idle update
    // made of it. The test itself calls no update, which is the point.
    RunProgramLoop(*m_pApp, {{3000,
                              [&] {
                                  cpu = ProcessCpuSeconds() - start;
                                  bIdle = pPreview->isEnabled();
                                  pFrame->PostMessage(WM_COMMAND, ID_FILE_CLOSE);
                              }},
                             {200, [&] { bClosed = pPreview->isEnabled(); }}});
    // Run has ended the program as its exit does.
    m_pApp.reset();
    // 0.1 s of processor time in 3 s is about 3 percent of one core, room enough for timers but
    // not for a loop that keeps turning.
    EXPECT_LT(cpu, 0.1);
    EXPECT_TRUE(bIdle);
    EXPECT_FALSE(bClosed);
}

// The sizes separate the two rules. 1280 x 700 is low but wide: the panes share tabs and stay
// open. 1000 x 900 is narrow but high: they keep their own places and hide. 800 x 600 is both,
// 1920 x 1080 neither.
TEST_F(MainFrameTest, SmallScreensTabAndHideTheSidePanes)
{
    struct Case {
        int cx, cy;
        bool bTabbed, bHidden;
    };
    for (const Case& c : {Case{800, 600, true, true}, Case{1280, 700, true, false}, Case{1000, 900, false, true},
                          Case{1920, 1080, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy);
        // Has to come before Start, which lays the panes out for this size.
        CMainFrame::SetScreenSizeForTests(c.cx, c.cy);
        CMainFrame* pFrame = Start();
        ASSERT_NE(pFrame, nullptr);
        CDockablePane* pList = pFrame->GetPane(ID_PANE_TEMPLATES);
        CDockablePane* pHelp = pFrame->GetPane(ID_PANE_QUICK_HELP);
        CDockablePane* pData = pFrame->GetPane(ID_PANE_DATA);
        ASSERT_TRUE(pList && pHelp && pData);
        EXPECT_EQ(pHelp->IsTabbed() != FALSE, c.bTabbed);
        EXPECT_EQ(pList->IsAutoHideMode() != FALSE, c.bHidden);
        EXPECT_EQ(pHelp->IsAutoHideMode() != FALSE, c.bHidden);
        // The data pane does not depend on the size: in all four cases it starts hidden at the
        // bottom edge.
        EXPECT_TRUE(pData->IsAutoHideMode());
        EXPECT_EQ(pData->GetCurrentAlignment(), CBRS_ALIGN_BOTTOM);
        EXPECT_EQ(pList->GetCurrentAlignment(), CBRS_ALIGN_RIGHT);
        Shutdown();
    }
}

// Pins down the whole row of panes. The 0 in the list is the separator number, the pane other
// tests read messages from through CommandToIndex.
TEST_F(MainFrameTest, StatusBarPanesInOrder)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CStatusBar* pBar = pFrame->GetStatusBar();
    std::vector<UINT> ids;
    for (int i = 0; i < pBar->GetCount(); ++i)
        ids.push_back(pBar->GetItemID(i));
    EXPECT_EQ(ids, (std::vector<UINT>{120, 121, 131, 124, 163, 162, 122, 123, 125, 126, 127, 132, 129, 130, 0, 135,
                                      32846, 32847}));
    EXPECT_EQ(U8(pBar->GetPaneText(0)), "Home Page");
    // Apart from the first, panes are looked up by command, so these checks keep their meaning
    // when the row is rearranged; only the list above has to follow.
    EXPECT_EQ(U8(pBar->GetPaneText(pBar->CommandToIndex(131))), "Record");
    EXPECT_EQ(U8(pBar->GetPaneText(pBar->CommandToIndex(32846))), "100%");
    EXPECT_EQ(pBar->GetPaneSliderPos(pBar->CommandToIndex(32847)), 500);
    EXPECT_NE(pFrame->GetWidget()->windowTitle().toStdString().find("Processor"), std::string::npos);
}

// Two attempts to close, cancelled at different questions, show how far closing gets before each
// of them. The first stops at the active template, the second at the one behind it.
TEST_F(MainFrameTest, CancelledCloseWritesOnlyThePaneStates)
{
    // Removed beforehand so that finding the file later proves the close wrote it.
    const std::string tasks = U8(GetConfigFilePath(u"WorkFlowTask.xml"));
    std::filesystem::remove(tasks);
    // All three panes start as shown, so the one closed below is the only setting that can turn to
    // 0.
    CMainFrame* pFrame = Start({{u"SamplePanel", 1}, {u"HelpPanel", 1}, {u"DataPanel", 1}});
    ASSERT_NE(pFrame, nullptr);
    CDocument* pFirst = Open(SaveTemplate("first.kbt"));
    CDocument* pSecond = Open(SaveTemplate("second.kbt"));
    ASSERT_TRUE(pFirst && pSecond);
    pFrame->SendMessage(WM_COMMAND, ID_MF_QUICK_HELP);  // pane 2001 closes
    const std::string watched = m_dir / "hot";
    // The handler gives the frame a running watch and one task, both of which can be seen to
    // survive the first attempt and to be gone after the second.
    pFrame->AddWorkflowHandler(CString::FromUtf8(watched), new CQvFolderHandler);

    // The active template's question is cancelled: only the pane states were written.
    pSecond->SetModifiedFlag(TRUE);
    // Both templates are changed, so each has a question to ask; pSecond was opened last and is
    // the active one, which makes its question the first.
    pFirst->SetModifiedFlag(TRUE);
    {
        CUiScript script(Unexpected());
        script.AnswerMessageBox(IDCANCEL);
        pFrame->SendMessage(WM_CLOSE);
        // Nothing left over means the prepared answer was really used, so the question was asked.
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(GetMainFrame(), pFrame);
    // The default 7 is a value the frame does not write here, so a missing entry cannot be
    // mistaken for a stored 0 or 1.
    EXPECT_EQ(m_pApp->GetProfileInt(u"Setting", u"HelpPanel", 7), 0u);
    EXPECT_EQ(m_pApp->GetProfileInt(u"Setting", u"SamplePanel", 7), 1u);
    EXPECT_TRUE(pFrame->IsWatching(CString::FromUtf8(watched)));
    EXPECT_EQ(pFrame->GetWorkflowHandlerCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(tasks));
    EXPECT_TRUE(m_pApp->GetProfileString(u"Setting", u"LastDocName").IsEmpty());

    // The active one agrees, the other one's question is cancelled: the watches are gone and
    // the task list is written, the program stays.
    {
        // The answers are used in the order they are prepared: No goes to the active template,
        // Cancel to the other one. Both are still marked as changed, because the first attempt was
        // cancelled.
        CUiScript script(Unexpected());
        script.AnswerMessageBox(IDNO);
        script.AnswerMessageBox(IDCANCEL);
        pFrame->SendMessage(WM_CLOSE);
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(GetMainFrame(), pFrame);
    EXPECT_FALSE(pFrame->IsWatching(CString::FromUtf8(watched)));
    EXPECT_EQ(pFrame->GetWorkflowHandlerCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(tasks));
    // The name remembered is that of the template that was active, although another one cancelled
    // the close.
    EXPECT_EQ(U8(m_pApp->GetProfileString(u"Setting", u"LastDocName")), U8(pSecond->GetPathName()));
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// Goes from one dropped file to several: a lone template opens, a lone data file becomes the
// source of the active template, and a mixture opens just its templates.
TEST_F(MainFrameTest, DroppedFilesOpenTemplatesOrBecomeTheDataSource)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // The extension is in capitals here and mixed further down, so that recognising a template
    // does not depend on its case.
    const std::string upper = SaveTemplate("A.KBT");
    Drop(pFrame, {upper});
    ASSERT_EQ(OpenPaths(), std::vector<std::string>{upper});

    const std::string one = m_dir / "one.csv";
    const std::string two = m_dir / "two.csv";
    WriteText(one, "Name,City\nAda,Paris\nBo,Rome\n");
    WriteText(two, "Name\nCy\n");
    auto* pDoc = dynamic_cast<CQuorvantisDoc*>(m_pApp->FindOpenDocument(CString::FromUtf8(upper)));
    ASSERT_NE(pDoc, nullptr);
    // Two data files do nothing; one becomes the template's source.
    Drop(pFrame, {one, two});
    // With two data files there is no telling which one is meant, so the template keeps having no
    // source and no document is added.
    EXPECT_EQ(pDoc->GetTemplate().GetMainSource(), nullptr);
    EXPECT_EQ(OpenPaths().size(), 1u);
    Drop(pFrame, {one});
    // The source is owned by the template and read again after the drop, since before it there was
    // none.
    CLNVDPSource* pSource = pDoc->GetTemplate().GetMainSource();
    ASSERT_NE(pSource, nullptr);
    EXPECT_EQ(U8(pSource->GetDataBase().strDbPath), one);
    EXPECT_TRUE(pSource->IsOpen());
    // Several files open only the templates among them.
    const std::string second = SaveTemplate("second.Kbt");
    // The data file in front does not keep the template behind it from opening, and it opens as no
    // document itself.
    Drop(pFrame, {two, second});
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{upper, second}));
}

// A path sent by another program: a template opens, another file only shows its name; a look
// whether the frame listens shows nothing.
TEST_F(MainFrameTest, PathSentByAnotherProgramOpensOnlyTemplates)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // Checked first, because the messages below would otherwise have no receiver and the test
    // would fail in a less telling way.
    ASSERT_TRUE(pFrame->GetCopyDataChannel() && pFrame->GetCopyDataChannel()->IsListening());
    const std::string path = SaveTemplate("sent.kbt");
    const std::string other = m_dir / "notes.txt";
    CUiScript script(Unexpected());
    // Asking whether the frame listens (as the designer does before it sends) is no message.
    ASSERT_TRUE(CCopyDataChannel::IsReceiving(CProcessorApp::kInstanceName));
    // Time for a message to arrive, if the question had caused one. Without it the empty list
    // would prove nothing.
    xdisplay::Pump(200);
    EXPECT_TRUE(script.m_messages.empty());
    // The text file goes first: if it were opened as well, the final list would contain two paths.
    // Both files bring up a box, so each round prepares one answer.
    for (const std::string& p : {other, path}) {
        script.AnswerMessageBox(IDOK);
        const std::string bytes = MakePathMessage(CString::FromUtf8(p));
        ASSERT_TRUE(CCopyDataChannel::Send(CProcessorApp::kInstanceName, bytes.data(), bytes.size()));
        // The message arrives through the event loop, so the test turns the loop until the box has
        // taken its answer, and gives up after 5 seconds.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return script.Pending() == 0; }, 5000));
    }
    // The size is asserted before the first message is read by index.
    ASSERT_EQ(script.m_messages.size(), 2u);
    EXPECT_EQ(U8(script.m_messages[0]), other);
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{path});
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// Covers writing and reading of the message two programs exchange: UTF-16 text with a null at its
// end, whose reader must stop at the null or at the given size, whichever comes first.
TEST(MfPathMessage, TextEndsAtItsNullOrItsSize)
{
    const std::string bytes = MakePathMessage(u"/t/ä b.kbt");
    // The text has 10 UTF-16 characters, the umlaut counting as one, and the closing null makes
    // 11; at two bytes each that is 22 bytes.
    EXPECT_EQ(bytes.size(), (10u + 1u) * 2u);
    struct Case {
        std::string data;
        std::size_t nBytes;
        const char* pszText;
    };
    // 6 bytes are three characters, "/t/". 5 bytes are two and a half, and the half is dropped. In
    // the fourth case the third character is null, so the c behind it is not read; its length is
    // given explicitly because the literal contains nulls. The last one passes 14 bytes, its 7
    // characters without the null, and still reads whole.
    for (const Case& c : {Case{bytes, bytes.size(), "/t/ä b.kbt"}, Case{bytes, 6, "/t/"}, Case{bytes, 5, "/t"},
                          Case{std::string("a\0b\0\0\0c\0", 8), 8, "ab"}, Case{std::string(), 0, ""},
                          Case{MakePathMessage(u"/\u20AC\u0416.kbt"), 14, "/\u20AC\u0416.kbt"}}) {
        SCOPED_TRACE(c.nBytes);
        EXPECT_EQ(U8(ReadPathMessage(c.data.data(), c.nBytes)), c.pszText);
    }
}

// The second opening has to find the document by its path and bring its window to the front,
// returning the same pointer and adding nothing to the list.
TEST_F(MainFrameTest, OpeningAnOpenTemplateActivatesItWithoutReading)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const std::string first = SaveTemplate("First.kbt");
    const std::string second = SaveTemplate("second.kbt");
    CDocument* pFirst = Open(first);
    CDocument* pSecond = Open(second);
    ASSERT_TRUE(pFirst && pSecond);
    // The last one opened is active, so the activation checked below is a real change from the
    // second to the first.
    EXPECT_EQ(pFrame->MDIGetActive()->GetActiveDocument(), pSecond);
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{first, second}));
    // The file is gone: reading it again would fail.
    std::filesystem::remove(first);
    EXPECT_EQ(m_pApp->OpenTemplateFile(CString::FromUtf8(first)), pFirst);
    EXPECT_EQ(pFrame->MDIGetActive()->GetActiveDocument(), pFirst);
    EXPECT_EQ(OpenPaths().size(), 2u);
    // The path must match exactly.
    EXPECT_EQ(m_pApp->FindOpenDocument(CString::FromUtf8(m_dir / "first.kbt")), nullptr);
    // Looking up the second by its exact path shows that the null before it came from the
    // spelling, First against first, and not from the lookup as such.
    EXPECT_EQ(m_pApp->FindOpenDocument(CString::FromUtf8(second)), pSecond);
}

// An edit of a page, its undo and a resize name themselves in the status bar's message pane;
// the red Home Page button before it keeps its caption.
TEST_F(MainFrameTest, AnEditOfAPageIsNamedInTheStatusBar)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(Open(SaveTemplate("edit.kbt")), nullptr);
    auto* pView = dynamic_cast<CFOTabPageView*>(pFrame->MDIGetActive()->GetActiveView());
    ASSERT_NE(pView, nullptr);
    CFODataModel* pPage = pView->GetCurrentModel();
    ASSERT_NE(pPage, nullptr);
    CStatusBar* pBar = pFrame->GetStatusBar();
    ASSERT_NE(pBar, nullptr);
    // ID_SEPARATOR is the number of the message pane. The two places are compared so that the test
    // does not read the same pane twice.
    const int nHome = pBar->CommandToIndex(120), nMessage = pBar->CommandToIndex(ID_SEPARATOR);
    ASSERT_EQ(nHome, 0);
    ASSERT_GT(nMessage, nHome);
    // Kept from the start and compared after the edits, which shows that the names go to the
    // message pane alone.
    const std::string home = U8(pBar->GetPaneText(nHome));
    ASSERT_FALSE(home.empty());
    CFODrawShape* pAdded = pPage->AddNewShape(2, CRect(20, 60, 220, 100), u"Added");
    ASSERT_NE(pAdded, nullptr);
    EXPECT_EQ(U8(pBar->GetPaneText(nMessage)), "Add Shape");
    // Undoing an action is named after what it does, so taking back an addition reads as a
    // removal.
    pPage->GetHistory().UndoAction();
    EXPECT_EQ(U8(pBar->GetPaneText(nMessage)), "Remove Shape");
    // Back to the one shape the saved template came with, which is the one fetched at place 0 for
    // the resize.
    EXPECT_EQ(pPage->GetShapeCount(), 1);
    auto* pShape = static_cast<CFODrawShape*>(pPage->GetShapeList()->GetObject(0));
    // The scaling goes through the history like an edit by the user; the pane's text is compared
    // right after it.
    ASSERT_TRUE(pPage->GetHistory().DoAction(new CFOScaleExtendAction(pPage, pShape, 1.5, 1.5, 4), 1));
    EXPECT_EQ(U8(pBar->GetPaneText(nMessage)), "Resize Shape");
    EXPECT_EQ(U8(pBar->GetPaneText(nHome)), home);
    // Another template opened, or the one with the edit closed: the old name goes.
    CDocument* pOther = Open(SaveTemplate("other.kbt"));
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(U8(pBar->GetPaneText(nMessage)), "");
    auto* pOtherView = dynamic_cast<CFOTabPageView*>(pFrame->MDIGetActive()->GetActiveView());
    ASSERT_NE(pOtherView, nullptr);
    // Gives the second template an edit of its own, so that closing it has a name to clear.
    ASSERT_NE(pOtherView->GetCurrentModel()->AddNewShape(2, CRect(20, 60, 220, 100), u"More"), nullptr);
    EXPECT_EQ(U8(pBar->GetPaneText(nMessage)), "Add Shape");
    // Closes the document directly, without the question a changed template would bring up. The
    // pointer is not used after this.
    pOther->OnCloseDocument();
    EXPECT_EQ(U8(pBar->GetPaneText(nMessage)), "");
    // The last template closed after an edit leaves nothing named either.
    ASSERT_NE(pPage->AddNewShape(2, CRect(20, 120, 220, 160), u"Last"), nullptr);
    EXPECT_EQ(U8(pBar->GetPaneText(nMessage)), "Add Shape");
    pFrame->MDIGetActive()->GetActiveDocument()->OnCloseDocument();
    EXPECT_EQ(pFrame->MDIGetActive(), nullptr);
    EXPECT_EQ(U8(pBar->GetPaneText(nMessage)), "");
}

// The main window and each template's window carry the program's picture, not the toolkit's.
TEST_F(MainFrameTest, TheWindowsCarryTheProgramsPicture)
{
    // Compares what the icons draw, at 16 pixels, since QIcon has no comparison of its own.
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(Open(SaveTemplate("icon.kbt")), nullptr);
    QWidget* pChild = pFrame->MDIGetActive()->GetWidget();
    // A template's frame sits inside a QMdiSubWindow, the parent of its widget, and that outer
    // window carries the icon. A missing widget leads to null and is caught by the assertion.
    auto* pSub = pChild ? qobject_cast<QMdiSubWindow*>(pChild->parentWidget()) : nullptr;
    ASSERT_NE(pSub, nullptr);
    const QImage want = FOPictogramIcon({FOPictogram::Print}).pixmap(16).toImage();
    EXPECT_EQ(pSub->windowIcon().pixmap(16).toImage(), want);
    EXPECT_EQ(pFrame->GetWidget()->windowIcon().pixmap(16).toImage(), want);
}

TEST_F(MainFrameTest, DesignTemplateHandsThePathToTheDesigner)
{
    std::vector<std::pair<std::string, std::string>> started;
    // Takes the place of the desktop's opener: nothing is started, the call is noted, and TRUE
    // reports it as started.
    SetShellOpenHandler([&](const CString& strFile, const CString& strParameters) {
        started.emplace_back(U8(strFile), U8(strParameters));
        return TRUE;
    });
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // Nothing active: nothing happens.
    pFrame->SendMessage(WM_COMMAND, ID_APP_DESIGN_TEMPLATE);
    EXPECT_TRUE(started.empty());

    // Folder and file name both contain a blank, so that the replacement is seen to cover the
    // whole path and not just the name.
    std::filesystem::create_directories(m_dir / "my folder");
    const std::string path = SaveTemplate("my folder/a b.kbt");
    ASSERT_NE(Open(path), nullptr);
    pFrame->SendMessage(WM_COMMAND, ID_APP_DESIGN_TEMPLATE);
    ASSERT_EQ(started.size(), 1u);
    // The designer is expected beside the program. On the command line each blank of the path
    // becomes an asterisk, so "my folder/a b.kbt" arrives as "my*folder/a*b.kbt".
    EXPECT_EQ(started[0].first, U8(GetModuleFolder()) + "/designer");
    EXPECT_EQ(started[0].second, m_dir.path() + "/my*folder/a*b.kbt");

    // A running designer takes the path on its channel; nothing is started.
    CCopyDataChannel designer(CProcessorApp::kDesignerName);
    std::string received;
    ASSERT_TRUE(designer.Listen([&](const std::string& bytes) { received = bytes; }));
    pFrame->SendMessage(WM_COMMAND, ID_APP_DESIGN_TEMPLATE);
    ASSERT_TRUE(xdisplay::WaitFor([&] { return !received.empty(); }, 5000));
    // On the channel the path keeps its blanks: the replacement belongs to the command line only.
    EXPECT_EQ(received, MakePathMessage(CString::FromUtf8(path)));
    EXPECT_EQ(started.size(), 1u);
}

// Design Template on a template with changes asks to save it first: Yes saves and hands it
// over, No hands the file as it is, Cancel stays. A saved template goes without a question.
TEST_F(MainFrameTest, DesignTemplateAsksToSaveChangesFirst)
{
    int nStarted = 0;
    SetShellOpenHandler([&](const CString&, const CString&) {
        ++nStarted;
        return TRUE;
    });
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const std::string path = SaveTemplate("changed.kbt");
    CDocument* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    const struct {
        int nAnswer;
        bool bStarted, bWritten;
    } cases[] = {{IDCANCEL, false, false}, {IDNO, true, false}, {IDYES, true, true}};
    // The order of the cases matters. Cancel and No leave the template changed, Yes saves it, so
    // after the loop it is unchanged, as the last block needs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nAnswer);
        nStarted = 0;
        pDoc->SetModifiedFlag(TRUE);
        // The file is made a minute older before its time is noted. A save then shows as a
        // different time even where the file system counts in coarse steps.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::seconds(60));
        const auto before = std::filesystem::last_write_time(path);
        CUiScript script(Unexpected());
        script.AnswerMessageBox(c.nAnswer);
        pFrame->SendMessage(WM_COMMAND, ID_APP_DESIGN_TEMPLATE);
        // Asserted before the first message is read; the message has to name the file the question
        // is about.
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_NE(U8(script.m_messages[0]).find(path), std::string::npos);
        EXPECT_EQ(nStarted, c.bStarted ? 1 : 0);
        EXPECT_EQ(std::filesystem::last_write_time(path) != before, c.bWritten);
        // Only the save clears the mark. Handing the file over as it is on the disk does not make
        // the changes in memory saved ones.
        EXPECT_EQ(pDoc->IsModified(), !c.bWritten);
    }
    {
        CUiScript script(Unexpected());
        nStarted = 0;
        pFrame->SendMessage(WM_COMMAND, ID_APP_DESIGN_TEMPLATE);
        EXPECT_TRUE(script.m_messages.empty());
        EXPECT_EQ(nStarted, 1);
    }
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// Welcome's Create gives a running designer a new template (an empty path) and starts none.
TEST_F(MainFrameTest, CreateReachesARunningDesigner)
{
    int nStarted = 0;
    SetShellOpenHandler([&](const CString&, const CString&) {
        ++nStarted;
        return TRUE;
    });
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CCopyDataChannel designer(CProcessorApp::kDesignerName);
    std::vector<std::string> received;
    ASSERT_TRUE(designer.Listen([&](const std::string& bytes) { received.push_back(bytes); }));
    // IDOK is the result that stands for Create. The window itself is not shown, since the hook
    // answers in its place.
    m_hooks.nWelcomeResult = IDOK;
    m_pApp->OnWelcome();
    // This asks whether a message has come, not whether it has a text: the message for an empty
    // path still consists of its closing null, two bytes, and so counts as one entry.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return !received.empty(); }, 5000));
    EXPECT_EQ(received, std::vector<std::string>{MakePathMessage(CString())});
    EXPECT_EQ(nStarted, 0);
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// The ribbon's quick-access bar and the File view carry Save and Save As, which save the
// active template.
TEST_F(MainFrameTest, QuickAccessAndTheFileViewSaveTheTemplate)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    QWidget* pWindow = pFrame->GetWidget();
    // Finds an action by the command number in its data: among the toolbar's actions for quick
    // access, through the buttons' default actions in the File view. Null means that the place
    // does not offer the command. The return type is written out because the branches return
    // different types.
    auto commandAction = [&](bool bQuick, UINT nID) -> QAction* {
        if (bQuick) {
            if (auto* pBar = pWindow->findChild<QToolBar*>(QStringLiteral("quick_access")))
                for (QAction* a : pBar->actions())
                    if (a->data().toUInt() == nID)
                        return a;
        } else if (auto* pList = pWindow->findChild<QWidget*>(QStringLiteral("backstage"))) {
            for (QToolButton* b : pList->findChildren<QToolButton*>())
                if (b->defaultAction() && b->defaultAction()->data().toUInt() == nID)
                    return b->defaultAction();
        }
        return nullptr;
    };
    const std::string path = SaveTemplate("saved.kbt");
    CDocument* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    for (const bool bQuick : {true, false}) {
        SCOPED_TRACE(bQuick ? "quick access" : "File view");
        QAction* pSave = commandAction(bQuick, ID_FILE_SAVE);
        QAction* pSaveAs = commandAction(bQuick, ID_FILE_SAVE_AS);
        ASSERT_TRUE(pSave && pSaveAs);
        // Asked anew in each round: Save As in the first round has moved the document to
        // other1.kbt, and that is the file Save has to write in the second.
        const std::string current = U8(pDoc->GetPathName());
        pDoc->SetModifiedFlag(TRUE);
        // As the file is made older first, a save changes its time however soon it follows.
        std::filesystem::last_write_time(current, std::filesystem::last_write_time(current) - std::chrono::seconds(60));
        const auto before = std::filesystem::last_write_time(current);
        // Triggering the action is what a click on the button does, without having to find the
        // button's place on the screen.
        pSave->trigger();
        EXPECT_NE(std::filesystem::last_write_time(current), before);
        EXPECT_FALSE(pDoc->IsModified());
        const std::string other = m_dir / (bQuick ? "other1.kbt" : "other2.kbt");
        CUiScript script(Unexpected());
        script.AnswerFileDialog(CString::FromUtf8(other));
        pSaveAs->trigger();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(std::filesystem::exists(other));
        // After Save As the document goes on under the new path, so existence of the file alone
        // would not be enough.
        EXPECT_EQ(U8(pDoc->GetPathName()), other);
    }
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// Runs the command with prepared results. 0 opens nothing although a path was picked, 3 opens the
// pick, 4 asks for a file first, and 5 shows the File view. Starting from no open template and a
// hidden File view, each case can be judged by itself.
TEST_F(MainFrameTest, WelcomeResultChoosesTheAction)
{
    const std::string recent = SaveTemplate("recent.kbt");
    const std::string chosen = SaveTemplate("chosen.kbt");
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    struct Case {
        int nResult;
        std::string pick;
        std::vector<std::string> open;
        bool bCreatePage;
    };
    // The missing file must leave the list empty without a box: none is prepared, so one would
    // turn up in m_unexpected and fail the test at the end.
    for (const Case& c : {Case{0, recent, {}, false}, Case{3, m_dir / "missing.kbt", {}, false}, Case{3, recent, {recent}, false},
                          Case{5, "", {}, true}, Case{4, "", {chosen}, false}}) {
        SCOPED_TRACE(c.nResult);
        m_pApp->CloseAllDocuments(FALSE);
        pFrame->ShowBackstage(FALSE);
        m_hooks.nWelcomeResult = c.nResult;
        m_hooks.strWelcomePick = CString::FromUtf8(c.pick);
        CUiScript script(Unexpected());
        // Only result 4 asks for a file, so only that case prepares an answer for the file dialog.
        if (c.nResult == 4)
            script.AnswerFileDialog(CString::FromUtf8(chosen));
        pFrame->SendMessage(WM_COMMAND, ID_APP_WELCOME);
        EXPECT_EQ(OpenPaths(), c.open);
        EXPECT_EQ(pFrame->GetRibbon()->IsBackstageVisible() != FALSE, c.bCreatePage);
    }
    // Open remembers the chosen file's folder.
    EXPECT_EQ(U8(m_pApp->GetProfileString(u"Setting", u"PreDirFile")), m_dir.path() + "/");
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// The command changes what is stored and leaves the running program in its language: the stored
// value goes back to 0, while m_nLanguage keeps the one the start took.
TEST_F(MainFrameTest, LanguageAtStartupAsksAgainAtTheNextStart)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    pFrame->SendMessage(WM_COMMAND, ID_APP_LANGUAGE_AT_STARTUP);
    EXPECT_EQ(CLanguageDlg::ReadStoredLanguage(), 0);
    EXPECT_EQ(m_pApp->m_nLanguage, CLanguageDlg::kBuiltInLanguage);
}

TEST_F(MainFrameTest, AutoStartListensOnTheReadmePortAndCloseAsksFirst)
{
    // No ServerPort stored: start-up and the port dialog both take the README's port.
    const int nPort = ReadmeDefaultPort("processor print server");
    ASSERT_EQ(nPort, 5267);
    // Another process on the port, or a port that could not be asked about, is no fault of the
    // program, so the test is skipped. Once the program is running, the same is asked again in
    // case the port was taken in between.
    if (MfListening(nPort) != 0)
        GTEST_SKIP() << "port " << nPort << " is taken on this machine";
    CMainFrame* pFrame = Start({{u"AutoStart", 1}});
    ASSERT_NE(pFrame, nullptr);
    if (!pFrame->GetServerLink().HasPrintServer() && MfListening(nPort) != 0)
        GTEST_SKIP() << "port " << nPort << " was taken meanwhile";
    ASSERT_TRUE(pFrame->GetServerLink().HasPrintServer());
    EXPECT_EQ(MfListening(nPort), 1);
    // Asks the server itself as well: the listening line alone would not say who is listening.
    EXPECT_EQ(pFrame->GetServerLink().GetPrintServer()->GetPort(), nPort);
    {
        CUiScript script(Unexpected());
        // Cancel in the port dialog starts nothing.
        std::string shown;
        // The function runs while the dialog is up and has to end it, since the command below does
        // not return before the dialog has gone. The port is read from field 1021 before that; if
        // the field is missing, the text stays empty and the comparison fails.
        script.RunDialog([&](CDialog& dlg) {
            if (auto* pEdit = dlg.GetDlgItem(1021) ? qobject_cast<QLineEdit*>(dlg.GetDlgItem(1021)->GetWidget()) : nullptr)
                shown = pEdit->text().toStdString();
            dlg.EndDialog(IDCANCEL);
        });
        pFrame->SendMessage(WM_COMMAND, ID_OPEN_PRINT_SERVER);
        EXPECT_EQ(shown, std::to_string(nPort));
        // Close answered with Cancel keeps the server.
        script.AnswerMessageBox(IDCANCEL);
        pFrame->SendMessage(WM_COMMAND, ID_CLOSE_PRINT_SERVER);
        EXPECT_TRUE(pFrame->GetServerLink().HasPrintServer());
        EXPECT_EQ(MfListening(nPort), 1);
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(U8(script.m_messages[0]), "You are sure to turn off server?");
    }
    // At exit the server stops without a question.
    {
        // No answers are prepared, so a question at the end of the program would be recorded in
        // m_unexpected.
        CUiScript script(Unexpected());
        Shutdown();
    }
    // The port is free again once the program has ended, so a later test or start can use it.
    EXPECT_EQ(MfListening(nPort), 0);
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

TEST_F(MainFrameTest, WebLinksRequestedTemplateAndUserCommands)
{
    std::vector<std::string> opened;
    SetShellOpenHandler([&](const CString& strFile, const CString&) {
        opened.push_back(U8(strFile));
        return TRUE;
    });
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // The expected links come from the program's own information object, so the test checks which
    // command leads where without repeating the addresses.
    const CAgencyInfo& info = *m_pApp->m_pAgencyInfo;
    struct Case {
        UINT nID;
        std::string file;
    };
    for (const Case& c : {Case{ID_APP_HOME_PAGE, U8(info.m_strHomePage)}, Case{ID_APP_HOME_PAGE_PANE, U8(info.m_strHomePage)},
                          Case{ID_APP_SOLUTIONS, U8(info.m_strSolutions)}, Case{ID_APP_CHECK_UPDATES, U8(info.m_strDownload)},
                          Case{ID_APP_SAMPLES_ON_WEB, U8(info.m_strSample)}, Case{ID_APP_HELP_CONTENTS, U8(info.m_strHelpPage)},
                          Case{ID_APP_FEEDBACK, "mailto:" + U8(info.m_strSupportEMail) + "?subject=Feed Back&body="}}) {
        SCOPED_TRACE(c.nID);
        // Emptied per command, so the comparison also finds a command that opens nothing or more
        // than one thing.
        opened.clear();
        pFrame->SendMessage(WM_COMMAND, c.nID);
        EXPECT_EQ(opened, std::vector<std::string>{c.file});
    }

    // The requested template opens on its command and stays requested.
    const std::string path = SaveTemplate("requested.kbt");
    // Without a requested template the command has nothing to open and must not fail either.
    pFrame->SendMessage(WM_COMMAND, ID_APP_OPEN_REQUESTED);
    EXPECT_TRUE(OpenPaths().empty());
    m_pApp->m_strRequestedTemplate = CString::FromUtf8(path);
    pFrame->SendMessage(WM_COMMAND, ID_APP_OPEN_REQUESTED);
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{path});
    EXPECT_EQ(U8(m_pApp->m_strRequestedTemplate), path);

    // Without user management the user commands are enabled and do nothing.
    CUiScript script(Unexpected());
    // Enabled is asked through the same update the ribbon uses, then the command is sent. The
    // empty list of messages afterwards shows that none of the three brought up a box.
    for (const UINT nID : {ID_APP_ADD_USER, ID_APP_DELETE_USER, ID_APP_CHANGE_PASSWORD}) {
        CCmdUI ui;
        ui.m_nID = nID;
        ui.DoUpdate(pFrame, TRUE);
        EXPECT_TRUE(ui.m_bEnabled);
        pFrame->SendMessage(WM_COMMAND, nID);
    }
    EXPECT_TRUE(script.m_messages.empty());
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// What the frame asked of the hooks.
struct MfFrameHooks : CMainFrameHooks {
    // The calls in the order they came, each as a short text with its number, so that a test can
    // compare kind, argument and order in one go.
    std::vector<std::string> calls;
    BOOL bOptionsOk = FALSE;
    // Off unless a test is about previews. The frame may ask for one on its own, when a template
    // opens for instance, and that would get into the lists other tests compare.
    bool bRecordPreview = false;
    void ShowDataPreview(CWnd*, CLNVDPSource* pSource) override
    {
        if (bRecordPreview)
            calls.push_back(pSource ? "preview source" : "preview none");
    }
    // Alters both values even when it is going to return FALSE. The frame has to drop them in that
    // case, and a test can only see that if there was something to drop.
    BOOL EditOptions(int& nShowWelcome, CSystemConfig& config) override
    {
        calls.push_back("options " + std::to_string(nShowWelcome));
        nShowWelcome = 0;
        config.m_nUseMatchTray = 1;
        return bOptionsOk;
    }
    void ShowImageExport(CFOTabPageView&, int nFormat) override { calls.push_back("export " + std::to_string(nFormat)); }
    void ShowTaskMonitor(CMainFrame&) override { calls.push_back("monitor"); }
};

TEST_F(MainFrameTest, OptionsGalleryAndTaskMonitorGoThroughTheHooks)
{
    MfFrameHooks hooks;
    // Declared after the hooks and so destroyed before them: the frame's slot is empty again
    // before the object it pointed to goes.
    ScopedRestore<CMainFrameHooks*> frameSlot(&SetMainFrameHooks, &hooks, nullptr);
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // Refused first, then accepted. After the refusal the setting still reads as its default 1 and
    // the match tray as 0; after the acceptance they are 0 and 1.
    for (const BOOL bOk : {FALSE, TRUE}) {
        hooks.bOptionsOk = bOk;
        pFrame->SendMessage(WM_COMMAND, ID_MF_OPTIONS);
        EXPECT_EQ(m_pApp->GetProfileInt(u"Setting", u"ShowWellcome", 1), bOk ? 0u : 1u);
        EXPECT_EQ(GetSystemConfig().m_nUseMatchTray, bOk ? 1 : 0);
    }
    // The second call being offered 1 again shows that the refused change to 0 did not stick.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"options 1", "options 1"}));
    // Reads the configuration back from the settings, which shows that the accepted options were
    // saved and not just kept in memory.
    GetSystemConfig().Load();
    EXPECT_EQ(GetSystemConfig().m_nUseMatchTray, 1);

    // A gallery item exports the active template's pages in its format.
    hooks.calls.clear();
    auto* pGallery = pFrame->GetRibbon()->GetWidget()->findChild<QListWidget*>(QStringLiteral("gallery_160"));
    ASSERT_NE(pGallery, nullptr);
    // Five items are asserted because the clicks below use places 0 to 4.
    ASSERT_EQ(pGallery->count(), 5);
    emit pGallery->itemClicked(pGallery->item(4));  // nothing active: nothing exported
    ASSERT_NE(Open(SaveTemplate("g.kbt")), nullptr);
    // An item's format is its place plus one: places 0, 4 and 1 give export 1, 5 and 2. The click
    // made without a template leaves no entry in front of them.
    for (const int nItem : {0, 4, 1})
        emit pGallery->itemClicked(pGallery->item(nItem));
    pFrame->SendMessage(WM_COMMAND, ID_MF_TASK_MONITOR);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"export 1", "export 5", "export 2", "monitor"}));
}

TEST_F(MainFrameTest, DataPaneIsLeftAloneWhileClosed)
{
    MfFrameHooks hooks;
    hooks.bRecordPreview = true;
    ScopedRestore<CMainFrameHooks*> frameSlot(&SetMainFrameHooks, &hooks, nullptr);
    // Starts with the pane closed, which is the state in which an update must not ask for a
    // preview.
    CMainFrame* pFrame = Start({{u"DataPanel", 0}});
    ASSERT_NE(pFrame, nullptr);
    CDockablePane* pPane = pFrame->GetPane(ID_PANE_DATA);
    ASSERT_FALSE(pPane->IsPaneVisible());
    pFrame->UpdateDataPane(nullptr, TRUE);
    EXPECT_TRUE(hooks.calls.empty());
    // Shown, it previews; without an open source it goes back to its tab.
    pFrame->SendMessage(WM_COMMAND, ID_MF_DATA_CENTER);
    ASSERT_TRUE(pPane->IsPaneVisible());
    // Showing the pane may ask for a preview by itself; clearing the list leaves only what the two
    // updates below cause.
    hooks.calls.clear();
    // Opened out of its tab first, so that going back to it can be told from having stayed there.
    pPane->SetAutoHideMode(FALSE);
    // The two calls differ only in the last argument: with FALSE the pane stays open, with TRUE it
    // goes back to its tab. Both ask for a preview without a source.
    pFrame->UpdateDataPane(nullptr, FALSE);
    EXPECT_FALSE(pPane->IsAutoHideMode());
    pFrame->UpdateDataPane(nullptr, TRUE);
    EXPECT_TRUE(pPane->IsAutoHideMode());
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"preview none", "preview none"}));
    // The pane commands show the state with a check mark.
    CCmdUI ui;
    ui.m_nID = ID_MF_DATA_CENTER;
    ui.DoUpdate(pFrame, TRUE);
    EXPECT_EQ(ui.m_nCheck, 1);
    pFrame->SendMessage(WM_COMMAND, ID_MF_DATA_CENTER);
    // The check mark is asked for again after the second command, since ui holds the answer of the
    // earlier update until then.
    ui.DoUpdate(pFrame, TRUE);
    EXPECT_EQ(ui.m_nCheck, 0);
}

// Goes through three states: no template, where the command is disabled, two changed templates
// with one question cancelled, and the same two with both answered No.
TEST_F(MainFrameTest, CloseAllNeedsAnActiveTemplateAndEveryAnswer)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CCmdUI ui;
    ui.m_nID = ID_MF_CLOSE_ALL;
    ui.DoUpdate(pFrame, TRUE);
    EXPECT_FALSE(ui.m_bEnabled);
    CDocument* pFirst = Open(SaveTemplate("c1.kbt"));
    CDocument* pSecond = Open(SaveTemplate("c2.kbt"));
    ASSERT_TRUE(pFirst && pSecond);
    ui.DoUpdate(pFrame, TRUE);
    EXPECT_TRUE(ui.m_bEnabled);
    // One cancelled question keeps every template open.
    pFirst->SetModifiedFlag(TRUE);
    pSecond->SetModifiedFlag(TRUE);
    {
        // The first answer agrees to drop the changes, the second cancels. Two templates left open
        // show that the one already agreed to was not closed before all had been asked.
        CUiScript script(Unexpected());
        script.AnswerMessageBox(IDNO);
        script.AnswerMessageBox(IDCANCEL);
        pFrame->SendMessage(WM_COMMAND, ID_MF_CLOSE_ALL);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(OpenPaths().size(), 2u);
    // Marked as changed again, so that both questions of the second round come up whatever the
    // cancelled one left behind.
    pFirst->SetModifiedFlag(TRUE);
    pSecond->SetModifiedFlag(TRUE);
    {
        CUiScript script(Unexpected());
        script.AnswerMessageBox(IDNO);
        script.AnswerMessageBox(IDNO);
        pFrame->SendMessage(WM_COMMAND, ID_MF_CLOSE_ALL);
    }
    EXPECT_TRUE(OpenPaths().empty());
    // Lists every unprepared step as a failure of its own instead of only the first.
    for (const std::string& step : m_unexpected)
        ADD_FAILURE() << step;
}

// Exit answered No for the active template and Cancel for another keeps the program, and the
// active template, not saved, is still marked as changed.
TEST_F(MainFrameTest, ExitCancelledAtAnotherTemplateKeepsTheActiveOneModified)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const std::string activePath = SaveTemplate("active.kbt");
    CDocument* pOther = Open(SaveTemplate("other.kbt"));
    CDocument* pActive = Open(activePath);
    ASSERT_TRUE(pOther && pActive);
    ASSERT_EQ(pFrame->MDIGetActive()->GetActiveDocument(), pActive);
    // A save shows as another inode of the file. An unchanged inode after the exit means that No
    // did not write the template.
    const auto nActiveInode = FileInode(activePath);
    pActive->SetModifiedFlag(TRUE);
    pOther->SetModifiedFlag(TRUE);
    {
        CUiScript script(Unexpected());
        script.AnswerMessageBox(IDNO);
        script.AnswerMessageBox(IDCANCEL);
        pFrame->SendMessage(WM_COMMAND, ID_APP_EXIT);
        // Lets events caused by the command run before the results are read.
        xdisplay::Pump(20);
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(script.m_messages.size(), 2u);
        // The active template has to be asked about first, although it was opened second.
        EXPECT_NE(U8(script.m_messages[0]).find("active.kbt"), std::string::npos);
    }
    ASSERT_EQ(GetMainFrame(), pFrame);
    EXPECT_EQ(FileInode(activePath), nActiveInode);
    EXPECT_TRUE(pActive->IsModified());
    EXPECT_TRUE(pOther->IsModified());
    // Cleared so that ending the program in TearDown has nothing to ask about.
    pActive->SetModifiedFlag(FALSE);
    pOther->SetModifiedFlag(FALSE);
    for (const std::string& step : m_unexpected)
        ADD_FAILURE() << "unexpected: " << step;
}

// File > Exit and Close All with a template file active and an untitled one behind it: every
// modified one is asked, Yes saves it (the untitled one through Save As), No neither saves nor
// opens a file dialog, Cancel keeps everything.
TEST_F(MainFrameTest, ExitAndCloseAllAskForEveryModifiedTemplate)
{
    // Runs one table of cases against both commands. They ask and save alike but differ in the
    // end: Exit ends the program, so each of its cases starts a new one, while Close All leaves it
    // running for the next case.
    for (const UINT nCommand : {UINT(ID_APP_EXIT), UINT(ID_MF_CLOSE_ALL)}) {
        for (const CloseQuestionsCase& c : CloseQuestionsCases()) {
            SCOPED_TRACE(testing::Message() << (nCommand == ID_APP_EXIT ? "exit " : "close all ") << c.bActiveModified
                                            << c.bOtherModified << " answer " << c.nAnswer);
            // Close All keeps the program: one start serves all its cases.
            CMainFrame* pFrame = m_pApp ? GetMainFrame() : Start();
            ASSERT_NE(pFrame, nullptr);
            // Written again for each case, because an earlier one may have saved over it.
            const std::string activePath = SaveTemplate("active.kbt");
            const std::string otherPath = m_dir / "other.kbt";
            // Only a save may bring this file into being, so one left by an earlier case has to
            // go.
            std::filesystem::remove(otherPath);
            // Opening without a path makes a new, untitled document, which has no file to be saved
            // to until Save As gives it one.
            CDocument* pOther = m_pApp->GetDocTemplates().front()->OpenDocumentFile(nullptr);
            // Opened after the untitled one, so that it is the active template.
            CDocument* pActive = Open(activePath);
            ASSERT_TRUE(pOther && pActive);
            ASSERT_EQ(pFrame->MDIGetActive()->GetActiveDocument(), pActive);
            const auto nActiveInode = FileInode(activePath);
            pActive->SetModifiedFlag(c.bActiveModified);
            pOther->SetModifiedFlag(c.bOtherModified);
            m_unexpected.clear();
            std::vector<std::string> asked;
            {
                CUiScript script(Unexpected());
                // One answer for each question the table expects. A question too many is reported
                // through m_unexpected, one too few leaves an answer pending, so both kinds of
                // difference are found.
                for (size_t i = 0; i < c.asked.size(); ++i)
                    script.AnswerMessageBox(c.nAnswer);
                // The untitled template needs a name when it is saved, so Yes brings up a file
                // dialog for it, and only for it.
                if (c.nAnswer == IDYES && c.bOtherModified)
                    script.AnswerFileDialog(CString::FromUtf8(otherPath));
                pFrame->SendMessage(WM_COMMAND, nCommand);
                xdisplay::Pump(20);
                for (const CString& strText : script.m_messages)
                    asked.push_back(U8(strText).find("active.kbt") != std::string::npos ? "active" : "other");
                // Checked inside the block, while the script still exists, and after the pump, so
                // that late questions are counted too.
                EXPECT_EQ(script.Pending(), 0u);
            }
            EXPECT_EQ(asked, c.asked);
            std::vector<std::string> saved;
            // The two files need different tests: the active one exists beforehand and is judged
            // by its inode, the other one by having appeared at all.
            if (FileInode(activePath) != nActiveInode)
                saved.push_back("active");
            if (std::filesystem::exists(otherPath))
                saved.push_back("other");
            EXPECT_EQ(saved, c.saved);
            for (const std::string& step : m_unexpected)
                ADD_FAILURE() << "unexpected: " << step;
            if (nCommand == ID_APP_EXIT) {
                // Without a main window the program has ended. The table's bClosed therefore means
                // "ended" for Exit and "no document left" for Close All.
                EXPECT_EQ(m_pApp->m_pMainWnd == nullptr, c.bClosed);
                if (!m_pApp->m_pMainWnd) {
                    // No loop of the program runs here that would call ExitInstance after the
                    // window has gone, so the test does it. Emptying m_pApp makes the next case
                    // start anew.
                    m_pApp->ExitInstance();
                    m_pApp.reset();
                }
            } else {
                ASSERT_EQ(GetMainFrame(), pFrame);
                // Counted through the document templates and not through OpenPaths, so that the
                // untitled document, which has no path, is included whatever that list does with
                // it.
                int nOpen = 0;
                for (CDocTemplate* pTemplate : m_pApp->GetDocTemplates())
                    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos; pTemplate->GetNextDoc(pos))
                        ++nOpen;
                EXPECT_EQ(nOpen == 0, c.bClosed);
            }
            // A cancelled close leaves each template as modified as it was.
            if (!c.bClosed) {
                EXPECT_EQ(pActive->IsModified() != FALSE, c.bActiveModified);
                EXPECT_EQ(pOther->IsModified() != FALSE, c.bOtherModified);
                pActive->SetModifiedFlag(FALSE);
                pOther->SetModifiedFlag(FALSE);
            }
            // A cancelled Exit leaves the program running, so it is ended here; after a successful
            // one this finds nothing to do. Close All just drops what the case left open.
            if (nCommand == ID_APP_EXIT)
                Shutdown();
            else
                m_pApp->CloseAllDocuments(FALSE);
        }
    }
}

// Look up all Log and the template's Log Viewer hand their file to the desktop; with no opener
// on the PATH a box names the file that could not be opened. Design Template without the
// designer beside the program names the program that could not be started.
TEST_F(MainFrameTest, AFileTheDesktopCannotOpenIsNamedInABox)
{
    // An empty folder as the whole PATH: no opener can be found, whatever is installed on the
    // machine. The variable is put back before the folder is removed, as it is declared later.
    TempFolder bin;
    ScopedEnv path("PATH", bin.path());
    m_hooks.strPrintLog = CString::FromUtf8(m_dir / "all.log");
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(Open(SaveTemplate("logged.kbt")), nullptr);
    const std::string strNoOpener = " could not be opened: the desktop's opener xdg-open cannot be started (No such file or directory).";
    struct Case {
        UINT nID;
        std::string message;
    };
    // The first two messages name the file and the opener, the third names the program, because
    // there the program itself is what could not be started.
    for (const Case& c : {Case{ID_APP_VIEW_PRINT_LOG, m_dir / "all.log" + strNoOpener},
                          Case{ID_QV_LOG_VIEWER, U8(CPXTabPageView::GetPrintHistorySummaryPath()) + strNoOpener},
                          Case{ID_APP_DESIGN_TEMPLATE, m_dir / "designer could not be started (No such file or directory)."}}) {
        SCOPED_TRACE(c.nID);
        CUiScript script(Unexpected());
        // A changed template is asked about first; No lets the designer open the file as saved.
        const bool bAsked = c.nID == ID_APP_DESIGN_TEMPLATE && GetMainFrame()->GetActiveDocument()->IsModified();
        if (bAsked)
            script.AnswerMessageBox(IDNO);
        // Answers are used in order, so the No for the question about changes has to be prepared
        // before the OK for the box with the message.
        script.AnswerMessageBox(IDOK);
        pFrame->SendMessage(WM_COMMAND, c.nID);
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(script.m_messages.size(), bAsked ? 2u : 1u);
        // The last message is the one of interest; in the designer's case a question about changes
        // may stand before it.
        EXPECT_EQ(U8(script.m_messages.back()), c.message);
    }
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// Four steps: activation with an unchanged file, a changed file while the program is being left,
// activation with the changed file, and the wait for the question that follows it.
TEST_F(MainFrameTest, ActivationOffersToReloadATemplateChangedOnDisk)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const std::string path = SaveTemplate("changed.kbt");
    ASSERT_NE(Open(path), nullptr);
    CUiScript script(Unexpected());
    pFrame->OnActivateApp(TRUE);  // unchanged: no question
    xdisplay::Pump(100);
    EXPECT_TRUE(script.m_messages.empty());
    // Moving the time forward is enough to look like a save by another program; the content stays
    // the same.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    // Leaving the program must not ask, even though the file has changed by now.
    pFrame->OnActivateApp(FALSE);
    xdisplay::Pump(100);
    EXPECT_TRUE(script.m_messages.empty());
    script.AnswerMessageBox(IDCANCEL);
    pFrame->OnActivateApp(TRUE);
    // Asked once the activation has returned.
    EXPECT_TRUE(script.m_messages.empty());
    ASSERT_TRUE(xdisplay::WaitFor([&] { return !script.m_messages.empty(); }));
    // Pumping on after the first message shows that the question does not come a second time.
    xdisplay::Pump(100);
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_NE(U8(script.m_messages[0]).find(path), std::string::npos);
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// A dialog that opens right after OK on the reload question (a command already waiting, such
// as Print) keeps its document: the template is closed and read again once the dialog is gone.
TEST_F(MainFrameTest, AReloadWaitsForADialogOpenedAfterTheQuestion)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const std::string path = SaveTemplate("changed.kbt");
    CDocument* pOld = Open(path);
    ASSERT_NE(pOld, nullptr);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    CUiScript script(Unexpected());
    script.AnswerMessageBox(IDOK);
    bool bDialog = false, bKeptWhileUp = false;
    // Becomes null by itself when the old window is destroyed. That tells a reload apart even if
    // the new document happens to get the old one's address.
    const QPointer<QWidget> pOldView = pFrame->MDIGetActive()->GetWidget();
    // Pumping while the dialog is up gives a reload that does not wait the chance to happen. The
    // old view and the old document both have to be there still after it.
    script.RunDialog([&](CDialog& d) {
        bDialog = true;
        xdisplay::Pump(300);
        bKeptWhileUp = pOldView && m_pApp->FindOpenDocument(CString::FromUtf8(path)) == pOld;
        d.EndDialog(IDCANCEL);
    });
    pFrame->OnActivateApp(TRUE);
    // Due with the question's own turn, so it runs right after the answer.
    QTimer::singleShot(0, [&] { pFrame->SendMessage(WM_COMMAND, ID_APP_ABOUT_BOX); });
    // Waits for all three: the dialog was up, the old window is gone, and a document for the path
    // is open again.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return bDialog && !pOldView && m_pApp->FindOpenDocument(CString::FromUtf8(path)); }, 5000));
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_NE(U8(script.m_messages[0]).find("modified by the designer"), std::string::npos);
    EXPECT_TRUE(bKeptWhileUp) << "the template was closed under the dialog";
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// OK on the reload question asked by the MDI area's activation: the template is closed and
// read again after the activation has returned, once, showing the file's new content.
TEST_F(MainFrameTest, ReloadAskedByAnActivationRunsAfterItOnce)
{
    // Activates the template twice through the MDI area, answering Cancel and then OK, and in
    // between activates the program again to look for doubled questions.
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const std::string path = SaveTemplate("changed.kbt");
    const std::string other = SaveTemplate("other.kbt");
    CDocument* pOld = Open(path);
    ASSERT_NE(pOld, nullptr);
    ASSERT_NE(Open(other), nullptr);
    {
        // The designer's save: two shapes now.
        CExtTabModelManager tmpl;
        auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"One"));
        pPage->AddNewShape(2, CRect(10, 10, 200, 40), u"Text");
        pPage->AddNewShape(2, CRect(10, 60, 200, 90), u"Added");
        ASSERT_TRUE(tmpl.SaveToFile(CString::FromUtf8(path)));
        // The time is moved on explicitly, since the file may have been written twice within the
        // same moment.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    }
    QMdiSubWindow* pSub = nullptr;
    QMdiSubWindow* pOtherSub = nullptr;
    // Sorts the two windows in one go: the condition picks the variable that is assigned, pSub for
    // the old document and pOtherSub for the other one.
    for (CMDIChildWnd* pChild : pFrame->GetChildFrames())
        (pChild->GetActiveDocument() == pOld ? pSub : pOtherSub) =
            qobject_cast<QMdiSubWindow*>(pChild->GetWidget()->parentWidget());
    ASSERT_TRUE(pSub && pOtherSub);
    CUiScript script(Unexpected());
    // The other window has to be active first, so that choosing pSub is a change and causes an
    // activation.
    pSub->mdiArea()->setActiveSubWindow(pOtherSub);
    script.AnswerMessageBox(IDCANCEL);
    pSub->mdiArea()->setActiveSubWindow(pSub);
    // Asked once the activation has returned.
    EXPECT_TRUE(script.m_messages.empty());
    ASSERT_TRUE(xdisplay::WaitFor([&] { return !script.m_messages.empty(); }));
    ASSERT_EQ(script.m_messages.size(), 1u);
    // The same back and forth again. Cancel has not settled the matter for good: the next
    // activation of the changed template asks once more.
    pSub->mdiArea()->setActiveSubWindow(pOtherSub);
    script.AnswerMessageBox(IDOK);
    pSub->mdiArea()->setActiveSubWindow(pSub);
    // Another activation while the question waits asks nothing more.
    pFrame->OnActivateApp(TRUE);
    EXPECT_EQ(script.m_messages.size(), 1u);
    // The answer has not been given yet, so the old document must still be the one that is open.
    EXPECT_EQ(m_pApp->FindOpenDocument(CString::FromUtf8(path)), pOld);
    ASSERT_TRUE(xdisplay::WaitFor([&] { return script.m_messages.size() >= 2; }));
    EXPECT_NE(U8(script.m_messages[1]).find("modified by the designer"), std::string::npos);
    // Another activation while the reload waits asks nothing.
    pFrame->OnActivateApp(TRUE);
    // The old window goes with the old document, whose address the new one may take.
    const QPointer<QMdiSubWindow> pOldSub = pSub;
    ASSERT_TRUE(xdisplay::WaitFor([&] { return !pOldSub && m_pApp->FindOpenDocument(CString::FromUtf8(path)); }, 5000));
    xdisplay::Pump(100);
    EXPECT_EQ(script.m_messages.size(), 2u);
    // The template read again stands behind the other one, because it was closed and opened anew.
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{other, path}));
    auto* pNew = dynamic_cast<CQuorvantisDoc*>(m_pApp->FindOpenDocument(CString::FromUtf8(path)));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pFrame->MDIGetActive()->GetActiveDocument(), pNew);
    // Two shapes are what the file holds now; the document opened at the start had one.
    EXPECT_EQ(pNew->GetTemplate().GetPageAt(0)->GetShapeCount(), 2);
    // Its window comes back maximised, as the closed one was.
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(pFrame->MDIGetActive()->GetWidget()->parentWidget())->isMaximized());
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// One box at a time: the reload question and the path another program sends, arriving while a
// modal box is up, wait until it has closed and then show, each once.
TEST_F(MainFrameTest, QuestionsThatArriveWhileABoxIsUpShowOnceItHasClosed)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const std::string path = SaveTemplate("changed.kbt");
    const std::string sent = SaveTemplate("sent.kbt");
    ASSERT_NE(Open(path), nullptr);
    // The designer's save.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    CUiScript script(Unexpected());
    // One answer for the reload question and one for the box with the path. They are alike, so it
    // does not matter which of the two shows first.
    script.AnswerMessageBox(IDCANCEL);
    script.AnswerMessageBox(IDCANCEL);
    {
        // A plain Qt dialog, not one of the program's own, so waiting cannot depend on the program
        // having opened the box.
        QDialog box;
        box.setModal(true);
        box.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &box);
        // Twice, so that a question waiting already is not added a second time.
        pFrame->OnActivateApp(TRUE);
        pFrame->OnActivateApp(TRUE);
        const std::string bytes = MakePathMessage(CString::FromUtf8(sent));
        ASSERT_TRUE(CCopyDataChannel::Send(CProcessorApp::kInstanceName, bytes.data(), bytes.size()));
        // Long enough for the path to arrive and for a question that does not wait to appear.
        xdisplay::Pump(400);
        EXPECT_TRUE(script.m_messages.empty()) << U8(script.m_messages.front());
        EXPECT_EQ(OpenPaths(), std::vector<std::string>{path});
    }
    ASSERT_TRUE(xdisplay::WaitFor([&] { return script.m_messages.size() >= 2; }, 5000)) << script.m_messages.size();
    // A further wait after the second message, so that a third one would be seen by the assertion
    // below.
    xdisplay::Pump(200);
    ASSERT_EQ(script.m_messages.size(), 2u);
    // The messages are counted by their content, since their order is not part of the rule. Each
    // comparison adds 1 if it is true.
    int nReload = 0, nPath = 0;
    for (const CString& m : script.m_messages) {
        nReload += U8(m).find("modified by the designer") != std::string::npos;
        nPath += U8(m) == sent;
    }
    EXPECT_EQ(nReload, 1);
    EXPECT_EQ(nPath, 1);
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{path, sent}));
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// Only one theme gets a style file here. The first theme therefore shows the built-in look and the
// silver one the text of its file, unchanged.
TEST_F(MainFrameTest, ThemesUseTheStyleFileWhenThereIsOne)
{
    std::filesystem::create_directories(m_dir / "Styles");
    WriteText(m_dir / "Styles/OFFICE2010SILVER.qss", "QToolButton{color:#123456}");
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CRibbonBar* pRibbon = pFrame->GetRibbon();
    // No style file for the first theme: the built-in look.
    EXPECT_EQ(pFrame->GetTheme(), ID_MF_THEME_BEAUTIFUL);
    EXPECT_EQ(U8(pRibbon->GetTheme()), "Blue");
    pFrame->SendMessage(WM_COMMAND, ID_MF_THEME_SILVER);
    EXPECT_EQ(pFrame->GetTheme(), ID_MF_THEME_SILVER);
    EXPECT_EQ(pRibbon->GetWidget()->styleSheet().toStdString(), "QToolButton{color:#123456}");
    // The theme commands behave like radio buttons: after the change the check mark has to have
    // left the first one.
    for (const UINT nID : {ID_MF_THEME_BEAUTIFUL, ID_MF_THEME_SILVER}) {
        CCmdUI ui;
        ui.m_nID = nID;
        ui.DoUpdate(pFrame, TRUE);
        EXPECT_EQ(ui.m_nCheck, nID == ID_MF_THEME_SILVER ? 1 : 0);
    }
}

// The program without a screen, a python client of the print server against it.
TEST(ProcessorPrintServer, ClientSpeakingTheFrameProtocol)
{
    // Runs the real program as a child process, with its settings, data and runtime folders below
    // one temporary folder, and lets a client talk to it over the network port.
    TempFolder home;
    const std::string config = home / "config";
    const std::string data = home / "data";
    // The setting RequestRoots names this folder. A data file inside it may be used by a request,
    // the one in the folder beside it has to be refused.
    const std::string roots = home / "roots";
    std::filesystem::create_directories(roots);
    std::filesystem::create_directories(home / "outside");
    const std::string tmplPath = roots + "/job.kbt";
    {
        CExtTabModelManager tmpl;
        static_cast<CExtTabModel*>(tmpl.NewPage(u"One"))->AddNewShape(2, CRect(10, 10, 200, 40), u"Text");
        ASSERT_TRUE(tmpl.SaveToFile(CString::FromUtf8(tmplPath)));
    }
    WriteText(roots + "/inside.csv", "Name\nAda\n");
    WriteText(home / "outside/outside.csv", "Name\nBo\n");
    // A free port, then the settings of the child.
    const int nPort = FreePort();
    ASSERT_GT(nPort, 0);
    const std::string settings = config + "/Corvane Software/Quorvantis";
    std::filesystem::create_directories(settings);
    {
        // Settings root, key and application name belong to the whole process. They are pointed at
        // the child's store only while its settings are written, and then put back for the other
        // tests.
        const CString strOld = GetSettingsRoot();
        const CString strOldKey = GetProfileRegistryKey();
        const CString strOldName = GetProfileAppName();
        SetSettingsRoot(CString::FromUtf8(config));
        SetProfileRegistryKey(CProcessorApp::kRegistryKey);
        SetProfileAppName(CProcessorApp::kInstanceName);
        CProfileStore store;
        store.WriteProfileInt(u"Setting", u"AutoStart", 1);
        store.WriteProfileInt(u"Setting", u"ServerPort", nPort);
        store.WriteProfileInt(u"Setting", u"ShowWellcome", 0);
        store.WriteProfileString(u"Setting", u"RequestRoots", CString::FromUtf8(roots));
        SetSettingsRoot(strOld);
        SetProfileRegistryKey(strOldKey);
        SetProfileAppName(strOldName);
    }
    // The variables give the child folders of its own and a platform without a screen, so it does
    // not touch the user's settings.
    const std::vector<std::string> env{"HOME=" + home.path(), "XDG_CONFIG_HOME=" + config, "XDG_DATA_HOME=" + data,
                                       "XDG_RUNTIME_DIR=" + home.path(), "QT_QPA_PLATFORM=offscreen",
                                       // The queued request prints nowhere: a job cut off by the end of
                                       // the child would hold up the test queues.
                                       "CUPS_SERVER=127.0.0.1:1"};
    const std::string output = home / "out.txt";
    // The template is passed on the command line so that the child has it open when the request
    // for it arrives.
    const pid_t pid = StartProgram({QV_PROCESSOR, tmplPath}, env, output);
    ASSERT_GT(pid, 0);
    // The child needs time to start. The result is kept, not asserted, because the child has to be
    // ended first in any case.
    const bool bListening = xdisplay::WaitFor([&] { return MfListening(nPort) == 1; }, 30000);
    int nClient = -1;
    // Without a listening server the client is not run, and nClient stays at -1, which the check
    // below does not accept.
    if (bListening) {
        const std::string command = std::string("python3 '") + QV_SOURCE_DIR + "/tests/net/print_client.py' session " +
                                    std::to_string(nPort) + " '" + tmplPath + "' '" + roots + "/inside.csv' '" +
                                    home.path() + "/outside/outside.csv' '" + tmplPath + "'";
        // The result is 0 only if the shell ran and the client ended with 0, so an error found
        // inside the client fails the test.
        nClient = std::system(command.c_str());
    }
    // The log of the server, in the child's data folder.
    auto logText = [&] {
        std::string text;
        // With an error code the iterator over a folder that does not exist yet is simply empty
        // instead of throwing, so the text can be asked for before the child has written its first
        // log.
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(data, ec))
            if (e.path().extension() == ".log")
                text += MfLogText(ReadText(e.path().string()));
        return text;
    };
    // The log is read again and again until the line appears, as the request is written down by
    // another process. After the wait the child is ended before anything is asserted, so that a
    // failure cannot leave it running.
    const bool bQueued = xdisplay::WaitFor(
        [&] { return logText().find("Process: Print request taken.Template[-" + tmplPath) != std::string::npos; }, 10000);
    ::kill(pid, SIGTERM);
    WaitProgram(pid, 10000);
    ASSERT_TRUE(bListening) << ReadText(output);
    EXPECT_EQ(nClient, 0) << ReadText(output);
    EXPECT_TRUE(bQueued) << logText();
    // Read once more after the child has ended, when the log is complete.
    const std::string log = logText();
    EXPECT_NE(log.find("Failing: Print request refused.Data file[-" + home.path() + "/outside/outside.csv-]"),
              std::string::npos)
        << log;
    // The file outside must not appear as the data of a request either; the refusal alone would
    // not show that.
    EXPECT_EQ(log.find("Data[-" + home.path() + "/outside"), std::string::npos);
}

}  // namespace

namespace {

// The same fixture for tests that compare with a real screen. They are left out where there is
// none.
class XDisplayMainFrame : public MainFrameTest {
protected:
    void SetUp() override
    {
        // The checks come before the base SetUp, so a skipped test does not redirect any settings.
        // GTEST_SKIP returns from SetUp, and googletest then does not run the test's body.
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        // The tools take the picture of the screen and compare two pictures; without either of
        // them the test cannot judge anything.
        for (const char* tool : {"import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        MainFrameTest::SetUp();
    }
};

TEST_F(XDisplayMainFrame, ScreenShowsTheHomeGroupsInOrder)
{
    using xdisplay::Tool;
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    QWidget* pWindow = pFrame->GetWidget();
    // A window that was asked to show is not drawn yet. Only once it is exposed can the screen
    // contain it, and the pump after this gives the painting time to finish.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    xdisplay::Pump(500);
    QWidget* pRibbon = pFrame->GetRibbon()->GetWidget();
    ASSERT_TRUE(pRibbon->isVisible());

    // The screen shows the ribbon as it draws itself.
    const QString dir = QString::fromStdString(m_dir.path());
    const QString grabFile = dir + QStringLiteral("/ribbon.png");
    const QString shotFile = dir + QStringLiteral("/shot.png");
    // Converted to a format without transparency, as a picture taken from the screen has none.
    const QImage grab = pRibbon->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(grab.save(grabFile));
    const QPoint at = pRibbon->mapToGlobal(QPoint(0, 0));
    // The form is width x height + left + top: a ribbon of 1200 by 150 pixels at (0, 30) gives
    // 1200x150+0+30. The position is in screen coordinates, since the picture is cut out of the
    // root window.
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(grab.width()).arg(grab.height()).arg(at.x()).arg(at.y());
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"), crop,
                                    QStringLiteral("+repage"), shotFile});
    QString err;
    // The AE metric is the number of pixels that differ, and compare writes it to its error
    // output, which is why that is what gets read. 0 means that the screen shows exactly what the
    // ribbon draws.
    Tool(QStringLiteral("compare"),
         {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")}, &err);
    EXPECT_EQ(err.trimmed(), QStringLiteral("0")) << crop.toStdString();

    // In it the HOME tab's group titles stand left to right in their order (a group folded
    // for want of room is its one button).
    const std::vector<std::string> order{"File", "Setup", "Print", "Template", "Data", "Operating", "Record"};
    std::vector<int> xs;
    for (const std::string& name : order) {
        // Stays -1 if no visible title has this name, which the checks at the end can tell from a
        // real position.
        int x = -1;
        for (QWidget* pTitle : pRibbon->findChildren<QWidget*>()) {
            auto* pLabel = qobject_cast<QLabel*>(pTitle);
            auto* pFolded = pTitle->objectName() == QStringLiteral("collapsed_panel") ? qobject_cast<QToolButton*>(pTitle)
                                                                                     : nullptr;
            const QString text = pLabel ? pLabel->text() : (pFolded ? pFolded->text() : QString());
            if (pTitle->isVisible() && (pLabel || pFolded) && text.toStdString() == name) {
                // The place is worked out within the ribbon, whatever widgets lie between, and has
                // to be inside the picture as a whole.
                const QRect rc(pTitle->mapTo(pRibbon, QPoint(0, 0)), pTitle->size());
                EXPECT_TRUE(QRect(QPoint(0, 0), grab.size()).contains(rc)) << name;
                x = rc.x();
            }
        }
        xs.push_back(x);
    }
    // Three checks together: in order from left to right, none missing, none on the same place.
    // With the list sorted, a first value of at least 0 rules out a -1 anywhere, and two equal
    // neighbours would mean two groups at one position.
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_GE(xs.front(), 0);
    EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end());
}

// A print request brings the processor's window to the front, from minimised too.
TEST_F(XDisplayMainFrame, APrintRequestRaisesTheMinimizedWindow)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    QWidget* pWindow = pFrame->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    pWindow->showMinimized();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->isMinimized(); }));
    // The template is not open, so the request is refused. The window has to come up all the same,
    // and nothing is printed by this test.
    CPrintItem item;
    item.strTemplate = CString::FromUtf8(m_dir / "missing.kbt");
    item.strDataFile = CString::FromUtf8(m_dir / "data.csv");
    // The temporary stream is closed at the end of the statement, so the data file is complete
    // before the request names it.
    std::ofstream(m_dir / "data.csv") << "Name\nAnn\n";
    EXPECT_EQ(CQvPrintRequestHost::PrintWithDataHere(item, item.strTemplate), CPrintRequestHost::resultTemplateNotOpen);
    EXPECT_TRUE(xdisplay::WaitFor([&] { return !pWindow->isMinimized() && pWindow->isVisible(); }));
}

// ---- The Quick Help pane

class QhHost : public CWnd {
public:
    // A plain window that serves as the pane's parent, so that the pane can be tested without the
    // whole frame.
    QhHost() { CreateEx(0, nullptr, u"help", WS_POPUP, CRect(0, 0, 400, 500), nullptr, 0); }
};

TEST_F(MainFrameTest, QuickHelpTopicsPagesAndLayout)
{
    // The four topics stand for four kinds of target: two pages that exist, an address on the web,
    // and a page whose file is missing.
    const std::string folder = m_dir / "QuickHelp/Printer";
    std::filesystem::create_directories(folder);
    WriteText(folder + "/index.xml", "<?xml version=\"1.0\"?>\n<Helps>\n"
                                     "<Help Name=\"Start\" Web=\"start.htm\"/>\n"
                                     "<Help Name=\"Printing\" Web=\"print.htm\"/>\n"
                                     "<Help Name=\"Online\" Web=\"https://help.example/printer\"/>\n"
                                     "<Help Name=\"Missing\" Web=\"none.htm\"/>\n</Helps>\n");
    for (const char* name : {"index.htm", "start.htm", "print.htm"})
        WriteText(folder + "/" + name, std::string("<html><body>") + name + "</body></html>");
    std::vector<std::string> opened;
    SetShellOpenHandler([&](const CString& strFile, const CString&) {
        opened.push_back(U8(strFile));
        return TRUE;
    });

    QhHost host;
    CQuickHelpPane pane;
    // Creating the pane reads the index. The first topic is selected afterwards, but the browser
    // shows index.htm, not the page of that topic.
    ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &host, ID_PANE_QUICK_HELP));
    std::vector<std::string> topics;
    for (int i = 0; i < pane.m_wndTopics.GetCount(); ++i) {
        CString strText;
        pane.m_wndTopics.GetLBText(i, strText);
        topics.push_back(U8(strText));
    }
    EXPECT_EQ(topics, (std::vector<std::string>{"Start", "Printing", "Online", "Missing"}));
    EXPECT_EQ(pane.m_wndTopics.GetCurSel(), 0);
    const std::string home = folder + "/index.htm";
    EXPECT_EQ(U8(pane.m_wndBrowser.GetLocationPath()), home);

    // Every choice builds on the one before. The web address goes to the desktop's opener and
    // leaves the browser on print.htm, the missing page changes nothing, and the count of opened
    // addresses stays at 1 from then on.
    const struct {
        int nTopic;
        const char* location;  // after the choice
        size_t nOpened;
    } choices[] = {
        {1, "print.htm", 0}, {2, "print.htm", 1}, {3, "print.htm", 1}, {0, "start.htm", 1},
    };
    for (const auto& c : choices) {
        pane.m_wndTopics.SetCurSel(c.nTopic);
        // Setting the selection from code sends no notification, so the one a user's choice would
        // cause is sent by hand.
        pane.SendMessage(WM_COMMAND, MAKEWPARAM(CQuickHelpPane::kTopicsID, CBN_SELCHANGE), 0);
        EXPECT_EQ(U8(pane.m_wndBrowser.GetLocationPath()), folder + "/" + c.location) << c.nTopic;
        EXPECT_EQ(opened.size(), c.nOpened) << c.nTopic;
    }
    EXPECT_EQ(opened[0], "https://help.example/printer");
    // The history at this point is index, print, start, because the web address and the missing
    // page left no entry. Back from start.htm therefore leads to print.htm, Forward to start.htm
    // again, and Home to index.htm.
    const struct {
        UINT nButton;
        const char* location;
    } buttons[] = {{CQuickHelpPane::kBackID, "print.htm"}, {CQuickHelpPane::kForwardID, "start.htm"},
                   {CQuickHelpPane::kHomeID, "index.htm"}};
    for (const auto& b : buttons) {
        pane.SendMessage(WM_COMMAND, MAKEWPARAM(b.nButton, BN_CLICKED), 0);
        EXPECT_EQ(U8(pane.m_wndBrowser.GetLocationPath()), folder + "/" + b.location) << b.nButton;
    }
    auto* browser = qobject_cast<QTextBrowser*>(pane.m_wndBrowser.GetWidget());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->contextMenuPolicy(), Qt::NoContextMenu);

    // The top row keeps its places; the browser follows the width.
    host.ShowWindow(SW_SHOW);
    // A narrower pane only takes width from the browser: at 240 it reaches from 1 to 239, at 300
    // from 1 to 299, while the three buttons keep their places.
    for (int nWidth : {300, 240}) {
        pane.MoveWindow(0, 0, nWidth, 400);
        // A window's rectangle comes in screen coordinates and is turned into those of the pane,
        // so the comparison does not depend on where the host stands.
        const auto rectOf = [&](CWnd& w) {
            CRect rc;
            w.GetWindowRect(&rc);
            pane.ScreenToClient(&rc);
            return rc;
        };
        EXPECT_EQ(rectOf(pane.m_btnHome), CRect(153, 1, 177, 25)) << nWidth;
        EXPECT_EQ(rectOf(pane.m_btnBack), CRect(183, 1, 207, 25)) << nWidth;
        EXPECT_EQ(rectOf(pane.m_btnForward), CRect(213, 1, 237, 25)) << nWidth;
        const CRect rcBrowser = rectOf(pane.m_wndBrowser);
        EXPECT_EQ(rcBrowser, CRect(1, 26, nWidth - 1, 399))
            << nWidth << ": " << rcBrowser.left << "," << rcBrowser.top << "," << rcBrowser.right << "," << rcBrowser.bottom;
        EXPECT_EQ(rectOf(pane.m_wndTopics).TopLeft(), CPoint(1, 3)) << nWidth;
    }
}

// The pane's Home, Back and Forward buttons have no caption: each shows its picture, whole
// inside the button, as the processor's frame makes the pane.
TEST_F(MainFrameTest, QuickHelpButtonsShowTheirPictures)
{
    CMainFrame* pFrame = Start({{u"HelpPanel", 1}});
    ASSERT_NE(pFrame, nullptr);
    CDockablePane* pPane = pFrame->GetPane(ID_PANE_QUICK_HELP);
    ASSERT_NE(pPane, nullptr);
    pFrame->ShowWindow(SW_SHOW);
    pPane->ShowPane(TRUE);
    // The pane makes its content when it first shows.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pPane->GetContent() != nullptr; }));
    auto* pHelp = dynamic_cast<CQuickHelpPane*>(pPane->GetContent());
    ASSERT_NE(pHelp, nullptr);
    for (CImageButton* pButton : {&pHelp->m_btnHome, &pHelp->m_btnBack, &pHelp->m_btnForward}) {
        SCOPED_TRACE(pButton->GetDlgCtrlID());
        ASSERT_TRUE(pButton->HasIcon());
        // Drawn by the button itself into a picture, so the check covers what is shown and not
        // just that an icon was set.
        const QImage shot = pButton->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const CRect rcImage = pButton->GetDrawnImageRect();
        CRect rc;
        pButton->GetClientRect(&rc);
        ASSERT_FALSE(rcImage.IsRectEmpty());
        // Right and bottom lie just outside the rectangle, so being equal to the button's own edge
        // still means being inside.
        EXPECT_TRUE(rcImage.left >= 0 && rcImage.top >= 0 && rcImage.right <= rc.right && rcImage.bottom <= rc.bottom);
        // Without the mouse over it the button is its face colour around the picture.
        const QRgb face = shot.pixel(0, 0);
        // Counts the pixels that differ from the corner pixel, which is taken as the face colour.
        int nInk = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                nInk += shot.pixel(x, y) != face;
        // More than an eighth of the picture's area has to be drawn: for one of 16 by 16 pixels
        // that is more than 32 of 256. A few stray pixels are not enough to pass.
        EXPECT_GT(nInk, rcImage.Width() * rcImage.Height() / 8);
    }
    // Each button its own picture.
    const QImage* pHome = pHelp->m_btnHome.GetImage(0);
    const QImage* pBack = pHelp->m_btnBack.GetImage(0);
    const QImage* pForward = pHelp->m_btnForward.GetImage(0);
    ASSERT_TRUE(pHome && pBack && pForward);
    // Comparing the images themselves finds two buttons that were given the same picture, which
    // the count above would accept.
    EXPECT_NE(*pHome, *pBack);
    EXPECT_NE(*pBack, *pForward);
}

}  // namespace

// "StatusBar" 1 shows the status bar, another value hides it; a print preview hides it while it
// shows (also when it is entered again while it shows) and leaves it as the setting had it.
TEST_F(MainFrameTest, StatusBarFollowsItsSettingAlsoAfterAPreview)
{
    // Both settings go through the same steps, so the end of a preview is seen to bring the bar
    // back in one case and to leave it hidden in the other.
    for (int nSetting : {0, 1}) {
        SCOPED_TRACE(nSetting);
        CMainFrame* pFrame = Start({{u"StatusBar", nSetting}});
        ASSERT_NE(pFrame, nullptr);
        const QWidget* pBar = pFrame->GetStatusBar()->GetWidget();
        EXPECT_EQ(!pBar->isHidden(), nSetting == 1);
        pFrame->OnSetPreviewMode(TRUE, nullptr);
        EXPECT_TRUE(pBar->isHidden());
        // Entered a second time while the bar is already hidden. If that hidden state were
        // remembered as the one to return to, the check after leaving would fail for setting 1.
        pFrame->OnSetPreviewMode(TRUE, nullptr);
        EXPECT_TRUE(pBar->isHidden());
        pFrame->OnSetPreviewMode(FALSE, nullptr);
        EXPECT_EQ(!pBar->isHidden(), nSetting == 1);
        // The setting is read at the start, so the next value needs a new program.
        Shutdown();
    }
}
