// The processor as its own start-up puts it together, the bundled sample open: every command of
// the ribbon, the File view, the view's context menu, the status bar and the frame's keys has
// exactly the effect of its row, and the repaired paths reach their dialogs and the printer.
#include "processor_end.h"
#include "docdialogs.h"
#include "mainframe.h"
#include "processorapp.h"
#include "quorvantisdoc.h"
#include "quorvantisdochooks.h"
#include "quorvantisview.h"
#include "workflowdesigner.h"
#include "oledata.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include "archive.h"
#include "datagrids.h"
#include "file.h"
#include "dialogs/foimagepropdlg.h"
#include "picture/foimageshape.h"
#include "dialogs/focomponentsdlg.h"
#include "dockpane.h"
#include "exchangefielddlg.h"
#include "insertvardatadlg.h"
#include "pxrecordfilterdlg.h"
#include "pxsplitprintdlg.h"
#include "pxsetupdialogs.h"
#include "records/pxtemplateproperty.h"
#include "scripteditordlg.h"
#include "pxexportdialogs.h"
#include "languagedlg.h"
#include "forms/foeditboxshape.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "menu.h"
#include "print.h"
#include "printercaps.h"
#include "programfolders.h"
#include "registry.h"
#include "reprintrecordsdlg.h"
#include "ribbon.h"
#include "shellopen.h"
#include "statusbar.h"
#include "systemconfig.h"
#include "uiscript.h"
#include "user/userinformation.h"
#include "userdlgs.h"
#include "wnd_p.h"

#include "../support/command_table.h"
#include "../support/dialog_units_table.h"
#include "../support/scoped_restore.h"
#include "../support/ribbon_commands.h"
#include "../support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QMimeData>
#include <QMdiArea>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// Goes through UTF-8 so that a CString can be compared with plain literals, streamed into a
// failure message and joined to std::filesystem paths. Ws below is the way back, and the two are
// used in pairs throughout the tests.
std::string Cs8(const CString& s) { return s.ToUtf8(); }
CString Ws(const std::string& s) { return CString::FromUtf8(s); }

void Pump()
{
    // One pass may post further events, such as a repaint after a layout change, so the queue is
    // emptied three times in a row. It does not wait for time to pass: a caller that needs
    // something slower, such as a print job, has to loop around Pump itself.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The processor started by its own InitInstance with the sample (copied beside its data) on
// the command line; settings, data and shell opens stay in the test's folder.
class ProcessorComposition : public ::testing::Test {
protected:
    // Prepares the folders and process-wide state but does not create the application. A test
    // calls Start, or builds m_pApp itself when it needs another template on the command line.
    void SetUp() override
    {
        ui::EnsureApplication();
        // The old settings root is remembered because TearDown puts it back. The data root and the
        // module folder are not remembered; TearDown resets those to an empty string.
        m_strOldSettings = GetSettingsRoot();
        SetSettingsRoot(Ws(m_dir / "config"));
        SetDataRoot(Ws(m_dir / "data"));
        SetModuleFolder(Ws(m_dir.path()));
        // Comes after the settings root is moved. The tests compare fixed texts such as "Find
        // Record" and "Print Preview", so the language of the dialogs must not depend on what was
        // chosen before.
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
        // Fixes the screen size the frame works with, so window places in the expected effects,
        // such as "0,0 678x479", do not follow the machine's screen. TearDown undoes it with 0, 0.
        CMainFrame::SetScreenSizeForTests(1920, 1080);
        // The tests save templates and switch data tables, so they work on copies. copy_file
        // throws if the target exists already, which means the folder has to be fresh for each
        // test.
        for (const char* name : {"sample.kbt", "sample.csv"})
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_dir / name);
        // Takes the place of the system's opener: the name is noted, TRUE reports success and the
        // second argument is ignored. The lambda holds this, so TearDown has to remove the handler
        // before the fixture goes.
        SetShellOpenHandler([this](const CString& strFile, const CString&) {
            m_opened.push_back(Cs8(strFile));
            return TRUE;
        });
    }
    // The processor is ended first, while the settings, data and module folders still point into
    // the test's folder, so what it writes on its way out lands there. It also runs after a
    // skipped test, and then m_pApp is still empty.
    void TearDown() override
    {
        EndProcessor(m_pApp);
        AfxSetPrintJobConfigure(nullptr);
        SetShellOpenHandler(nullptr);
        CMainFrame::SetScreenSizeForTests(0, 0);
        // The system configuration, the signed-in name and the user information belong to the
        // process and not to the application object. Without these resets, a name typed in one
        // test would still be there when the next one starts.
        GetSystemConfig() = CSystemConfig();
        SetModuleFolder(CString());
        SetDataRoot(CString());
        SetSettingsRoot(m_strOldSettings);
        SignedInUserName().Empty();
        TheUserInformation().Clear();
    }
    // Started with the sample; the first start's User Information dialog is left to fn.
    CMainFrame* Start(std::function<void(CDialog&)> userInformation,
                      std::initializer_list<std::pair<const char16_t*, int>> settings = {})
    {
        // The application is made first, then given its registry key, and the entries are written
        // after that, so they go under the key InitInstance will read. Values written after
        // InitInstance would come too late for the start.
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
        m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
        // Further entries of the Setting section for a test that needs another start. For example
        // {u"DataPanel", 0} starts the frame with the Data center pane closed.
        for (const auto& [pszEntry, nValue] : settings)
            m_pApp->WriteProfileInt(u"Setting", pszEntry, nValue);
        // Stands in for the command line: InitInstance opens the template named here, so View and
        // Doc have something to return as soon as Start is done.
        m_pApp->m_arguments = {Ws(m_dir / "sample.kbt")};
        // The answer is queued before InitInstance because the dialog is shown and answered inside
        // that call. What the script reports is added to m_steps, which Restart uses to notice an
        // unexpected question.
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog(std::move(userInformation));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a pointer. Callers check the returned frame with ASSERT_NE
        // instead.
        EXPECT_TRUE(m_pApp->InitInstance());
        EXPECT_EQ(script.Pending(), 0u) << "no first-start User Information dialog";
        Pump();
        return GetMainFrame();
    }
    // The program ends as at exit and starts again with the sample; nothing may ask.
    CMainFrame* Restart()
    {
        // Covers the closing half and drops what it reports. The second script, made further down,
        // covers the new start and does report, so only steps taken during that start are counted.
        CUiScript quiet([](const CString&) {});
        // The order follows an exit: documents, main window, ExitInstance, then the object itself.
        // m_pMainWnd is cleared right after DestroyWindow so that ExitInstance does not meet a
        // pointer to a destroyed window.
        m_pApp->CloseAllDocuments(FALSE);
        m_pApp->m_pMainWnd->DestroyWindow();
        m_pApp->m_pMainWnd = nullptr;
        m_pApp->ExitInstance();
        m_pApp.reset();
        // The user information outlives the application object. If it were kept, a test that looks
        // for the stored name after the restart would find it in memory and pass even when nothing
        // was loaded from the file.
        TheUserInformation().Clear();
        // Unlike Start, this writes no settings. The new application works with what the first run
        // and its exit left in the test's folder, which is the point of restarting.
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->m_arguments = {Ws(m_dir / "sample.kbt")};
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        // The count is taken after the old program has ended, so it separates the new start from
        // what came before. The last step is streamed only when the comparison fails, which is
        // when there is a new one to show.
        const size_t nSteps = m_steps.size();
        EXPECT_TRUE(m_pApp->InitInstance());
        EXPECT_EQ(m_steps.size(), nSteps) << m_steps.back();
        Pump();
        return GetMainFrame();
    }
    // Looked up from the active child frame at each call and not kept, because commands close the
    // template, open a second one or restart the program. A view pointer held over such a step
    // would dangle. Null when there is no frame, no child window or a view of another class.
    CQuorvantisView* View() const
    {
        CMainFrame* pFrame = GetMainFrame();
        CFrameWnd* pChild = pFrame ? pFrame->GetActiveFrame() : nullptr;
        return pChild ? dynamic_cast<CQuorvantisView*>(pChild->GetActiveView()) : nullptr;
    }
    // Goes through View, so it is null in the same cases. A non-null document therefore also means
    // that there is a view, which callers use to check both at once.
    CQuorvantisDoc* Doc() const
    {
        CQuorvantisView* pView = View();
        return pView ? dynamic_cast<CQuorvantisDoc*>(pView->GetDocument()) : nullptr;
    }

    // Declared first and so destroyed last: members go in reverse order, and the application must
    // not outlive the folder its files lie in.
    TempFolder m_dir;
    CString m_strOldSettings;
    std::unique_ptr<CProcessorApp> m_pApp;
    // What the scripts report, from the starts as well as from the tests' own dialogs. It only
    // grows, so a test compares sizes and does not expect it to be empty.
    std::vector<std::string> m_steps;
    // Files the program asked the shell to open, in order. Snapshot copies the list, and the sweep
    // turns what was added between two snapshots into effects such as "opened product.htm".
    std::vector<std::string> m_opened;
};

// ---- The command sweep

SweepState Snapshot(CQuorvantisView* pView, CQuorvantisDoc* pDoc, const std::filesystem::path& dir,
                    const std::vector<std::string>& opened)
{
    // The state is a flat map from a name to a text, plus the files and the shell opens, so that
    // two snapshots can be compared entry by entry. A new kind of effect becomes visible to the
    // sweep by adding an entry here, and the rows it changes then need the new words.
    SweepState s;
    auto& v = s.values;
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame) {
        // The address serves only as an identity. It differs between runs, so the table words a
        // change as "another window active" and never shows the value.
        v["active frame"] = std::to_string(reinterpret_cast<std::uintptr_t>(pFrame->GetActiveFrame()));
        for (UINT nPane : {ID_PANE_TEMPLATES, ID_PANE_QUICK_HELP, ID_PANE_DATA})
            if (CDockablePane* p = pFrame->GetPane(nPane))
                v["pane " + std::to_string(nPane)] = p->IsPaneVisible() ? "shown" : "hidden";
        if (CRibbonBar* pRibbon = pFrame->GetRibbon()) {
            v["ribbon"] = pRibbon->IsMinimized() ? "minimized" : "expanded";
            v["file view"] = pRibbon->IsBackstageVisible() ? "shown" : "hidden";
            v["theme"] = Cs8(pRibbon->GetTheme());
            v["category"] = std::to_string(pRibbon->GetActiveCategory());
        }
        if (QWidget* w = pFrame->GetWidget())
            v["layout"] = w->layoutDirection() == Qt::RightToLeft ? "right to left" : "left to right";
        // The child windows' places in the frame's area.
        std::string strWindows;
        // The child widget sits inside the MDI area's own window, and it is that parent's place
        // which the arrange commands change. Two windows give for example "0,0 508x359 26,26
        // 508x359"; without a child window the text is empty, which is why closing reads "windows
        // maximized -> ".
        for (CMDIChildWnd* pChild : pFrame->GetChildFrames())
            if (QWidget* w = pChild->GetWidget(); w && w->parentWidget()) {
                const QWidget* sub = w->parentWidget();
                strWindows += std::string(strWindows.empty() ? "" : " ") +
                              (sub->isMaximized() ? std::string("maximized")
                                                  : std::to_string(sub->x()) + "," + std::to_string(sub->y()) + " " +
                                                        std::to_string(sub->width()) + "x" + std::to_string(sub->height()));
            }
        v["windows"] = strWindows;
        // The panes as the idle update leaves them.
        pFrame->OnIdleUpdateCmdUI();
        // Keyed by the pane's id and not by its position, so a row reads status 124 wherever that
        // pane stands. The quotes keep an empty text visible, as in status 124 "2" -> "".
        if (CStatusBar* pBar = pFrame->GetStatusBar())
            for (int i = 0; i < pBar->GetCount(); ++i)
                v["status " + std::to_string(pBar->GetItemID(i))] = "\"" + Cs8(pBar->GetPaneText(i)) + "\"";
    }
    // The view's entries are left out when there is no view. The rows that close the template
    // accordingly name the document, the status panes and the windows, but no change of zoom or
    // selection.
    if (pView) {
        v["zoom"] = std::to_string(pView->GetZoomPercent().cx) + "%";
        v["selection"] = std::to_string(pView->GetSelectionCount());
        // The page number is found by comparing the model the view shows with the template's
        // pages. The index starts at -1, so a model that is not among them, or a missing document,
        // gives page 0, while the first page gives 1.
        int nPage = -1;
        if (pDoc)
            for (int i = 0; i < pDoc->GetTemplate().GetPageCount(); ++i)
                if (pDoc->GetTemplate().GetTemplatePage(i) == pView->GetCurrentModel())
                    nPage = i;
        v["page"] = std::to_string(nPage + 1);
    }
    // The record group counts from 0 and is -1 in the design view, so one is added: group 1 is
    // written as record 2, and group -1 as record 0. Rows such as "record 2 -> 0" thus mean a move
    // to the design view.
    if (pDoc) {
        // Record 0: no record (the design view).
        v["record"] = std::to_string(pDoc->GetCurrentRecordGroup() + 1);
        v["modified"] = pDoc->IsModified() ? "yes" : "no";
        // Design mode shows the page's grid.
        v["mode"] = pDoc->GetTemplate().m_bDesignMode ? "design" : "run";
    }
    // Only the file's name is kept, because the folder differs from run to run. The entry exists
    // without a document too, so closing shows as "sample.kbt -> none".
    v["document"] = pDoc ? std::filesystem::path(Cs8(pDoc->GetPathName())).filename().string() : "none";
    // Catches windows that a command leaves open beside the frame. A modal dialog is closed again
    // before the second snapshot, so it is reported by the sweep's steps and not here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (!pFrame || w != pFrame->GetWidget()))
            v["window \"" + w->windowTitle().toStdString() + "\""] = "shown";
    // The files under the test's folder are part of the state, so a command that writes a setting,
    // a log or the template without saying so still shows up in its effect.
    SweepAddFiles(s, dir);
    s.opened = opened;
    return s;
}

// The command's update handler, asked as a menu or ribbon item would be.
class SweepCmdUI : public CCmdUI {
public:
    // Two facts are kept: the answer, and that an answer was given at all. StateOf needs the
    // second to tell a handler that enabled the command from one that never called Enable.
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // No menu item or button stands behind this object, so a check mark, a radio mark or a text
    // from the handler has nowhere to go. The sweep judges only whether the command is enabled.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
    // Starts as TRUE, so an update handler that merely sets a check mark leaves the command
    // enabled.
    BOOL m_bEnabled = TRUE;
};

// The command's state as the ribbon and the menus show it: the update handler's answer, else
// enabled when some target of the route handles the command.
enum class CmdState { Enabled, DisabledByUpdate, NoHandler };
// Asks in two stages, because "disabled" and "no handler" look the same on a button but are
// different results in the table. An Enable(FALSE) from the update handler gives DisabledByUpdate;
// a command that no target knows gets its FALSE only from the second stage.
CmdState StateOf(CFrameWnd* pFrame, UINT nID)
{
    SweepCmdUI cmd;
    cmd.m_nID = nID;
    // The frame passes the question along its command route, so a handler in the view or the
    // document can answer as well as one in the frame.
    pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &cmd, nullptr);
    if (cmd.m_bEnableChanged)
        return cmd.m_bEnabled ? CmdState::Enabled : CmdState::DisabledByUpdate;
    // Reached only when no handler called Enable. The TRUE tells DoUpdate to disable an item that
    // has no command handler, as in MFC, so a FALSE afterwards can only mean that. The update
    // handler may be run a second time here.
    cmd.DoUpdate(pFrame, TRUE);
    return cmd.m_bEnabled ? CmdState::Enabled : CmdState::NoHandler;
}

// The columns are the command, the state it starts from, its effect, a reason for not pressing it,
// and the effect where a default printer exists. Effects are joined with "; ". A row with a reason
// still counts as listed but is skipped; a null last column means that the printer makes no
// difference. For 41144 the zoom goes from 75% to 40%, or to 39% with a printer.
const SweepRow kProcessorCommands[] = {
    {73, "record 2 at 75%", "dialog 61 \"Quorvantis Server\""},  // ribbon Workflow
    {120, "record 2 at 75%", "opened en"},  // status bar
    {121, "record 2 at 75%", "opened product.htm"},  // status bar
    {122, "record 2 at 75%", "record 2 -> 0; status 124 \"2\" -> \"0\""},  // status bar
    {123, "record 2 at 75%", "record 2 -> 1; status 124 \"2\" -> \"1\""},  // status bar
    {124, "record 2 at 75%", "dialog 3425 \"Find Record\""},  // status bar
    {125, "record 2 at 75%", "record 2 -> 1; status 124 \"2\" -> \"1\""},  // status bar
    {126, "record 2 at 75%", "record 2 -> 3; status 124 \"2\" -> \"3\""},  // status bar
    {127, "record 2 at 75%", "record 2 -> 10; status 124 \"2\" -> \"10\""},  // status bar
    {129, "record 2 at 75%", "disabled"},  // status bar
    {130, "record 2 at 75%", "disabled"},  // status bar
    {131, "record 2 at 75%", "", "the label \"Record\" of the status bar, not a button"},
    {132, "record 2 at 75%", "disabled"},  // status bar
    {135, "record 2 at 75%", "", "the label \"Zoom\" of the status bar, not a button"},
    {160, "record 2 at 75%", "", "the image gallery acts on its chosen item: ImageGalleryItemsOpenTheExportOfTheirFormat presses each"},
    {162, "record 2 at 75%", "dialog 3435 \"Print Preview\"; record 2 -> 0; status 124 \"2\" -> \"0\""},  // status bar
    {163, "record 2 at 75%", "", "the label \"of\" of the status bar, not a button"},
    {32777, "record 2 at 75%", "dialog 3623 \"Repetition Options\""},  // ribbon Setup
    {32779, "record 2 at 75%", "opened designer"},  // ribbon Design
    {32780, "record 2 at 75%", "another window active; document sample.kbt -> none; status 124 \"2\" -> \"\"; status 162 \"10\" -> \"\"; status 32846 \"75%\" -> \"\"; windows maximized -> "},  // ribbon item Close all
    {32781, "record 2 at 75%", "dialog 3450 \"User Information\""},  // ribbon Data
    {32783, "record 2 at 75%", "dialog: Data Source Connection"},  // ribbon Data
    {32786, "record 2 at 75%", "dialog 3442 \"Export as Image(Batch)\""},  // ribbon Template
    {32787, "record 2 at 75%", "dialog 3622 \"Imposition Options\""},  // ribbon Setup
    {32788, "record 2 at 75%", "record 2 -> 3; status 124 \"2\" -> \"3\""},  // ribbon Record
    {32789, "record 2 at 75%", "record 2 -> 1; status 124 \"2\" -> \"1\""},  // ribbon Record
    {32790, "record 2 at 75%", "record 2 -> 1; status 124 \"2\" -> \"1\""},  // ribbon Record
    {32791, "record 2 at 75%", "opened product.htm"},  // ribbon item Samples on the Web
    {32792, "record 2 at 75%", "record 2 -> 10; status 124 \"2\" -> \"10\""},  // ribbon Record
    {32793, "record 2 at 75%", "file dialog: Open"},  // ribbon Data
    {32794, "record 2 at 75%", "dialog 3429 \"Preset Data\""},  // ribbon Data
    {32796, "record 2 at 75%", "dialog 3425 \"Find Record\""},  // ribbon Record
    {32797, "record 2 at 75%", "dialog 61 \"Quorvantis Server\""},  // ribbon item Open Print Server...
    {32798, "record 2 at 75%", "dialog 3440 \"Open Sample\""},  // ribbon item Sample
    {32800, "record 2 at 75%", "disabled"},  // ribbon item Close Print Server...
    {32801, "record 2 at 75%", "opened download.htm"},  // ribbon item Check for Updates
    {32802, "record 2 at 75%", "opened en"},  // ribbon item Home Page
    {32803, "record 2 at 75%", "opened Document/Help.chm"},  // ribbon item Help Contents
    {32804, "record 2 at 75%", "opened mailto:support@corvane-software.com?subject=Feed Back&body="},  // ribbon item &Bug Report and Feedback...
    {32807, "record 2 at 75%", "dialog 62 \"Auto Print Options\""},  // ribbon Print
    {32808, "record 2 at 75%", "dialog 58 \"Welcome!\""},  // ribbon item Welcome
    {32809, "record 2 at 75%", "opened data/Corvane Software/Pellarion/History/WenselPrintLog.txt"},  // ribbon System Log
    {32810, "record 2 at 75%", "opened data/Corvane Software/Pellarion/History/WenselPrintLog.txt"},  // ribbon System Log
    {32811, "record 2 at 75%", "dialog 3426 \"Print History Save Fields\""},  // ribbon System Log
    {32813, "record 2 at 75%", "dialog 64 \"Reprint Records\"; record 2 -> 0; status 124 \"2\" -> \"0\""},  // ribbon Print
    {32815, "record 2 at 75%", "disabled"},  // ribbon Page
    {32816, "record 2 at 75%", "disabled"},  // ribbon Page
    {32817, "record 2 at 75%", "disabled"},  // ribbon Page
    {32819, "record 2 at 75%", "dialog 3441 \"Export as Web page\""},  // ribbon Template
    {32820, "record 2 at 75%", "dialog: Data Center"},  // ribbon Operating
    {32821, "record 2 at 75%", "dialog: Sort Condition"},  // ribbon Operating
    {32822, "record 2 at 75%", "dialog: Filter Condition"},  // ribbon Operating
    {32828, "record 2 at 75%", "dialog 63 \"Quorvantis Server\""},  // ribbon item Connect to Server...
    {32829, "record 2 at 75%", "message box: No default printer queue is set up", nullptr,
     "file data/Corvane Software/Pellarion/History/WenselPrintLog.txt made"},  // ribbon Workflow
    {32830, "record 2 at 75%", "file view hidden -> shown"},  // ribbon Workflow
    {32832, "record 2 at 75%", "dialog 141 \"Split Print-Split the records and printing\""},  // ribbon Print
    {32833, "record 2 at 75%", "dialog 147 \"  Scheduler Task  \""},  // ribbon Task
    {32835, "record 2 at 75%", "dialog 3402 \"Tray Setting\""},  // ribbon Setup
    {32838, "record 2 at 75%", "file config/Corvane Software/Pellarion/Setting.ini written: 34 bytes #515f68"},  // ribbon item Choose at Application Startup
    {32840, "record 2 at 75%", "dialog 3425 \"Options\""},  // ribbon item Options
    {32841, "record 2 at 75%", "dialog 3860 \"Records Print Filter\""},  // ribbon Setup
    {32842, "record 2 at 75%, silver theme", "theme Silver -> Blue"},  // ribbon item Beautiful Theme
    {32843, "record 2 at 75%", "theme Blue -> Silver"},  // ribbon item Silver Theme
    {32844, "record 2 at 75%, ribbon minimized", "ribbon minimized -> expanded"},  // ribbon item Expand the Ribbon
    {32845, "record 2 at 75%", "ribbon expanded -> minimized"},  // ribbon item Minimize the Ribbon
    {32846, "record 2 at 75%", "status 32846 \"75%\" -> \"100%\"; zoom 75% -> 100%"},  // status bar
    {32847, "record 2 at 75%", "", "the zoom slider acts on its position, which a command does not carry"},
    {32850, "record 2 at 75%", "page CZelBackstageFlow; file view hidden -> shown"},  // File view page Workflow Design
    {32851, "record 2 at 75%", "page CQVBackstageTemp; file view hidden -> shown"},  // File view page Create
    {32852, "record 2 at 75%", "page CQVBackstageInfo; file view hidden -> shown"},  // File view page Information
    {32853, "record 2 at 75%", "page CQVBackstageRecent; file view hidden -> shown"},  // File view page Recent
    {32854, "record 2 at 75%", "page CQVBackstageHelp; file view hidden -> shown"},  // File view page Help
    {32855, "record 2 at 75%", "page CQVBackstagePrint; file view hidden -> shown"},  // File view page Print
    {32856, "record 2 at 75%", "page CQVBackstageSave; file view hidden -> shown"},  // File view page Export && Publish
    {32857, "record 2 at 75%", "pane 2001 shown -> hidden"},  // ribbon item Quick Help
    {32858, "record 2 at 75%", "pane 2000 shown -> hidden"},  // ribbon item Sample List
    {32859, "record 2 at 75%", "pane 2002 shown -> hidden"},  // ribbon item Show Data Center
    {32863, "record 2 at 75%", "dialog 3442 \"Export as Image(Batch)\""},  // ribbon Template
    {32872, "record 2 at 75%", "file dialog: Save template and data files (the package is not encrypted)"},  // ribbon Data
    {32874, "record 2 at 75%", "dialog 3673 \"Embed PostScript\""},  // ribbon Design
    {32875, "record 2 at 75%", "dialog 65 \"Change Background\""},  // ribbon Design
    {32876, "record 2 at 75%", "dialog 28047 \"Components List [8]\""},  // ribbon Design
    {41113, "record 2 at 75%", "dialog 28028 \"Page Number\""},  // ribbon Page
    {41127, "record 2 at 75%", "zoom 75% -> 100%"},  // ribbon Zoom
    {41144, "record 2 at 75%", "zoom 75% -> 40%", nullptr,
     "zoom 75% -> 39%"},  // ribbon Zoom
    {41145, "record 2 at 75%", "zoom 75% -> 84%", nullptr,
     "zoom 75% -> 86%"},  // ribbon Zoom
    {41146, "record 2 at 75%", "zoom 75% -> 40%", nullptr,
     "zoom 75% -> 39%"},  // ribbon Zoom
    {57601, "record 2 at 75%", "file dialog: Open"},  // ribbon File
    {57602, "record 2 at 75%", "another window active; document sample.kbt -> none; status 124 \"2\" -> \"\"; status 162 \"10\" -> \"\"; status 32846 \"75%\" -> \"\"; windows maximized -> "},  // ribbon item Close
    // A save writes the template in its design state and shows the record again.
    {57603, "record 2 at 75%, modified", "modified yes -> no; file sample.kbt written: the document"},  // key 83
    {57604, "record 2 at 75%", "file dialog: Save As"},  // ribbon item Save As
    {57605, "record 2 at 75%", "dialog 3434 \"Printer Setup\"; record 2 -> 0; status 124 \"2\" -> \"0\""},  // ribbon Setup
    // Printing starts from the design view (its Part's PrepareViewForPrint); a cancelled print
    // without a printer changes nothing.
    {57607, "record 2 at 75%", "dialog 67074 \"Print\"; record 2 -> 0; status 124 \"2\" -> \"0\"", nullptr,
     "dialog 67074 \"Print\"; record 2 -> 0; status 124 \"2\" -> \"0\""},  // ribbon Print
    {57609, "record 2 at 75%", "dialog 3435 \"Print Preview\"; record 2 -> 0; status 124 \"2\" -> \"0\""},  // ribbon Print
    {57650, "record 2 at 75%", "windows maximized -> 0,0 508x359"},  // ribbon Window
    {57651, "record 2 at 75%", "windows maximized -> 0,0 678x479"},  // ribbon Window
    {57652, "record 2 at 75%", "windows maximized -> 0,0 678x479"},  // ribbon Window
    {57664, "record 2 at 75%", "dialog 28032 \"About Solutions\""},  // ribbon item About
    {57665, "record 2 at 75%", "", "Exit ends the program"},
};

// The states a row starts from: "record R at Z%", then any of ", silver theme", ", ribbon
// minimized", ", panes hidden", ", modified"; everything else as the program starts (blue
// theme, ribbon expanded, panes shown, File view hidden, nothing selected, not modified).
void StartFrom(const std::string& strStart, CMainFrame* pFrame, CQuorvantisView* pView, CQuorvantisDoc* pDoc)
{
    // These values only stand until sscanf replaces them; a text it cannot read both numbers from
    // ends the function. ASSERT leaves StartFrom alone and not the test, so the caller wraps the
    // call in ASSERT_NO_FATAL_FAILURE.
    int nRecord = 2, nZoom = 75;
    ASSERT_EQ(std::sscanf(strStart.c_str(), "record %d at %d%%", &nRecord, &nZoom), 2) << strStart;
    // A plain search of the text, so the additions may come in any order. The leading comma and
    // space belong to what is searched. An addition that is not known here is ignored without a
    // word, so a new one needs its own line below.
    auto has = [&](const char* psz) { return strStart.find(psz) != std::string::npos; };
    CRibbonBar* pRibbon = pFrame->GetRibbon();
    // The previous row may have left the File view open or the ribbon minimized. Both are set
    // outright and not toggled, so it does not matter what the last command did.
    pRibbon->ShowBackstage(FALSE);
    pRibbon->SetMinimized(has(", ribbon minimized"));
    pFrame->SendMessage(WM_COMMAND, has(", silver theme") ? ID_MF_THEME_SILVER : ID_MF_THEME_BEAUTIFUL);
    // The pane is touched only when it is in the wrong state. A visible pane with ", panes hidden"
    // wanted gives TRUE on both sides and is hidden; a hidden pane with panes wanted gives FALSE
    // on both sides and is shown.
    for (UINT nPane : {ID_PANE_TEMPLATES, ID_PANE_QUICK_HELP, ID_PANE_DATA})
        if (CDockablePane* p = pFrame->GetPane(nPane); p && p->IsPaneVisible() == has(", panes hidden"))
            p->ShowPane(!has(", panes hidden"));
    // The template's window maximized, as it opens.
    if (CFrameWnd* pChild = pView->GetParentFrame())
        if (QWidget* w = pChild->GetWidget(); w && w->parentWidget() && !w->parentWidget()->isMaximized())
            w->parentWidget()->showMaximized();
    pView->ClearSelectionAndRefresh();
    // The row counts records from 1 and the document from 0, so "record 2" sets group 1 and
    // "record 0" would set -1, the design view.
    pDoc->SetCurrentRecordGroup(nRecord - 1);
    const BOOL bScroll = FALSE;
    pView->ZoomToPercent(nZoom, 0, &bScroll);
    pView->UpdateZoomPanes();
    // Set after the record, the theme and the zoom, so that whatever those steps do to the flag
    // does not reach the row. Row 57603 depends on it, as it starts modified to have something to
    // save.
    pDoc->SetModifiedFlag(has(", modified"));
    // The row starts from a screen drawn whole.
    const BOOL bRecalc = TRUE;
    pView->InvalidateDocRect(FALSE, TRUE, &bRecalc);
    Pump();
}

// Works in three stages: collect the commands the program offers, check that the table lists them,
// then press them one after another. The program is started once for the whole sweep, so each row
// relies on StartFrom to undo what the rows before it changed.
TEST_F(ProcessorComposition, EveryCommandHasExactlyTheEffectOfItsRow)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(View(), nullptr);

    // Every command of the ribbon (its panels, tab row, File view), the context menu, the
    // status bar and the frame's keys.
    CRibbonBar* pRibbon = pFrame->GetRibbon();
    ASSERT_NE(pRibbon, nullptr);
    // The map is ordered by command id, and emplace keeps the first place found. The commands
    // therefore run in the order of their ids whatever the order of the table, and a command that
    // is both on the ribbon and on a key is pressed once and named after the ribbon.
    std::map<UINT, std::string> commands = RibbonCommands(*pRibbon, pFrame->GetWidget());
    const std::vector<AFX_MENU_ITEM>* pMenu = AfxFindMenuResource(67);
    ASSERT_NE(pMenu, nullptr) << "the view's context menu";
    // The menu resource is a list of popups with their items, and only that one level is read. An
    // item without an id, such as a separator, is not a command.
    for (const AFX_MENU_ITEM& popup : *pMenu)
        for (const AFX_MENU_ITEM& item : popup.items)
            if (item.nID)
                commands.emplace(item.nID, "context menu " + Cs8(item.strText));
    if (CStatusBar* pBar = pFrame->GetStatusBar())
        for (int i = 0; i < pBar->GetCount(); ++i)
            if (UINT nID = pBar->GetItemID(i))
                commands.emplace(nID, "status bar");
    const std::vector<ACCEL>* pKeys = AfxGetAccelerators(LoadAccelerators(nullptr, CProcessorApp::IDR_MAINFRAME));
    ASSERT_NE(pKeys, nullptr) << "accelerator table 12";
    for (const ACCEL& key : *pKeys)
        commands.emplace(key.cmd, "key " + std::to_string(key.key));

    // The File view's pages, by the command id they are made for.
    const std::map<UINT, const char16_t*> kFileViewPages = {{32850, u"Workflow Design"}, {32853, u"Recent"},
                                                            {32852, u"Information"},     {32851, u"Create"},
                                                            {32855, u"Print"},           {32856, u"Export && Publish"},
                                                            {32854, u"Help"}};
    // The pages are opened through the ribbon and not by a command message, so they are collected
    // separately. The same map later decides how such an id is pressed and that its update handler
    // is not asked.
    for (const auto& [nID, pszName] : kFileViewPages)
        commands.emplace(nID, "File view page " + Cs8(pszName));

    CString strDefaultPrinter;
    // The machine may or may not have a default printer, and that changes the effect of a few
    // rows. It is found out once here, and the comparison at the end of the loop picks the column
    // to match.
    const bool bPrinter = GetDefaultPrinterName(strDefaultPrinter) && !strDefaultPrinter.IsEmpty();
    std::map<UINT, const SweepRow*> rows;
    // A second row for the same id would be dropped by emplace and never checked, so it is
    // reported as a failure instead.
    for (const SweepRow& row : kProcessorCommands)
        EXPECT_TRUE(rows.emplace(row.nID, &row).second) << "two rows of " << row.nID;
    // The missing ids are gathered into one text, so a single run names them all with the place
    // each was found. The check goes one way: a row whose command is offered nowhere is just not
    // pressed.
    std::string strUnlisted;
    for (const auto& [nID, strWhere] : commands)
        if (!rows.count(nID))
            strUnlisted += "\n  " + std::to_string(nID) + " (" + strWhere + ")";
    EXPECT_TRUE(strUnlisted.empty()) << "commands the table does not list:" << strUnlisted;

    for (const auto& [nID, strWhere] : commands) {
        auto it = rows.find(nID);
        if (it == rows.end() || it->second->pszSkip)
            continue;
        const SweepRow& row = *it->second;
        SCOPED_TRACE(std::to_string(nID) + " (" + strWhere + ")");
        // Fetched again for every row, because commands such as 32780 and 57602 close the template
        // and leave earlier pointers invalid.
        CQuorvantisView* pView = View();
        CQuorvantisDoc* pDoc = Doc();
        if (!pView)  // a command closed the sample: open it again
            m_pApp->OpenTemplateFile(CString::FromUtf8(m_dir / "sample.kbt")), pView = View(), pDoc = Doc();
        // Covers the view as well, since Doc is null whenever View is.
        ASSERT_NE(pDoc, nullptr);
        // A save writes what the document serialises to.
        std::map<std::string, std::string> digestNames;
        {
            // The document is written to a scratch file, and the digest of that file is given the
            // name "the document". When the save command later writes a file with the same digest,
            // its effect reads "sample.kbt written: the document", so the row needs no fixed size
            // or digest.
            const std::string strReference = m_dir / "reference.out";
            const BOOL bModified = pDoc->IsModified();
            CFile file;
            if (file.Open(CString::FromUtf8(strReference), CFile::modeCreate | CFile::modeWrite)) {
                CArchive ar(&file, CArchive::store);
                ar.m_strFileName = pDoc->GetPathName();
                pDoc->Serialize(ar);
                // The archive is closed before the file, since it holds buffered data that must
                // still go through the open file. The digest is taken only after both are closed
                // and the content is complete.
                ar.Close();
                file.Close();
                digestNames[SweepDigest(strReference)] = "the document";
            }
            // Removed before the first snapshot, or the scratch file would count as part of the
            // state. The modified flag is put back as well, so that taking the reference leaves no
            // trace on the document.
            std::filesystem::remove(strReference);
            pDoc->SetModifiedFlag(bModified);
        }
        ASSERT_NO_FATAL_FAILURE(StartFrom(row.pszStart, pFrame, pView, pDoc));
        const CmdState state = kFileViewPages.count(nID) ? CmdState::Enabled : StateOf(pFrame, nID);
        std::string strEffect;
        // A command that is off is not pressed at all: its effect is just the word. The table can
        // so tell a command that is disabled on purpose from one that nothing handles.
        if (state == CmdState::NoHandler) {
            strEffect = "no handler";
        } else if (state == CmdState::DisabledByUpdate) {
            strEffect = "disabled";
        } else {
            const SweepState before = Snapshot(pView, pDoc, m_dir.path(), m_opened);
            // Runs the command while noting the dialogs, message boxes and file dialogs it brings
            // up. A File view page has no dialog to report, so the class of the opened page is
            // added by hand, as in "page CQVBackstageInfo".
            const std::vector<std::string> steps = SweepSteps([&](std::vector<std::string>& taken) {
                if (auto page = kFileViewPages.find(nID); page != kFileViewPages.end())
                    taken.push_back("page " + ClassOf(pRibbon->OpenBackstagePage(page->second)));
                else
                    SweepPress(pFrame->GetWidget(), nID, [&] { pFrame->SendMessage(WM_COMMAND, nID); });
                Pump();
            });
            // View and Doc are asked again, because the command may have closed the template or
            // activated another window. The steps come first in the text and the differences in
            // state after them.
            strEffect = SweepJoin(steps, SweepDifference(before, Snapshot(View(), Doc(), m_dir.path(), m_opened),
                                                         digestNames, m_dir.path()));
            // The screen as a full repaint draws it, no button left highlighted.
            CMainFrame* pNow = GetMainFrame();
            // Checks the picture on the screen, not the state: the lambda has the view drawn anew,
            // so that what the command left can be compared with a full repaint. It looks up the
            // view itself and does nothing when the template was closed.
            const std::string strScreen = SweepScreenFaults(pNow ? pNow->GetWidget() : nullptr, [this] {
                if (CQuorvantisView* pShown = View()) {
                    const BOOL bRecalc = TRUE;
                    pShown->InvalidateDocRect(FALSE, TRUE, &bRecalc);
                }
            });
            if (!strScreen.empty())
                strEffect += "; screen: " + strScreen;
        }
        // EXPECT lets the sweep go on, so one run shows all the rows that differ. The fifth column
        // is used only if there is a default printer and the row has such a text.
        EXPECT_EQ(strEffect, bPrinter && row.pszWithPrinter ? row.pszWithPrinter : row.pszEffect) << "from " << row.pszStart;
    }
}

// ---- Repaired paths

QString RunTool(const QString& prog, const QStringList& args)
{
    // Waits up to 30 seconds and returns only the standard output. A tool that is missing or fails
    // gives an empty or partial text and no error, so callers have to draw their conclusion from
    // the content.
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Sends a job to the test's own queue whatever printer would otherwise be chosen. It is a plain
// function because the hook takes a function pointer, which a lambda with captures could not
// become.
void PrintToPdfQueue(CPrintInfo& info) { info.m_pPD->SetDeviceName(u"qv-pdf"); }

TEST_F(ProcessorComposition, ReprintPrintsTheChosenRecords)
{
    const QString cups = qEnvironmentVariable("QV_CUPS_DIR");
    // Both variables are needed: the server the job goes to, and the folder where its output
    // appears. The test is skipped before the program is started, so nothing is sent to a printer
    // of the machine.
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || cups.isEmpty())
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(View(), nullptr);
    const QString out = cups + QStringLiteral("/out/qv-pdf.out");
    // An output left by an earlier run would end the wait below at once and be taken for this
    // job's result.
    QFile::remove(out);
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PrintToPdfQueue, nullptr);
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([](CDialog& d) {
            auto* pDlg = dynamic_cast<CReprintRecordsDlg*>(&d);
            ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
            // The dialog counts positions from 1, so these are the second and third records. Each
            // is added by itself, as a user would do it, before OK closes the dialog.
            for (const char16_t* pszPos : {u"2", u"3"}) {
                pDlg->SetDlgItemText(CReprintRecordsDlg::kPositionID, pszPos);
                pDlg->OnAddByPosition();
            }
            pDlg->OnOK();
        });
        pFrame->SendMessage(WM_COMMAND, ID_QV_REPRINT);
        EXPECT_EQ(script.Pending(), 0u) << "the Reprint Records dialog did not show";
    }
    QElapsedTimer t;
    t.start();
    // The file appears as soon as the queue starts writing, so its existence is not enough: the
    // wait also asks for lpstat to list no more jobs for the queue. After 30 seconds it gives up,
    // and the check that follows reports that nothing was printed.
    while (t.elapsed() < 30000 &&
           (!QFile::exists(out) ||
            !RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty()))
        Pump();
    ASSERT_TRUE(QFile::exists(out)) << "nothing printed";
    const QString info = RunTool(QStringLiteral("pdfinfo"), {out});
    // The word boundary keeps 20 or 21 pages from passing for 2. The texts below then show that
    // these are the pages of the two chosen records, and that the first record is not among them.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Bruno Conti"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Chloe Martin"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ann Berg"))) << text.toStdString();
}

// Each chosen record keeps the paper text it was listed with.
TEST_F(ProcessorComposition, ReprintChoiceKeepsThePaperTextOfEachRecord)
{
    ASSERT_NE(Start([](CDialog& d) { d.EndDialog(IDCANCEL); }), nullptr);
    ASSERT_NE(Doc(), nullptr);
    // Filled side by side by the hook: entry i of one belongs to entry i of the other, so the
    // sizes are checked before the entries are compared.
    CArray<int, int> arGroups;
    CStringArray arPages;
    CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
    script.RunDialog([](CDialog& d) {
        auto* pDlg = dynamic_cast<CReprintRecordsDlg*>(&d);
        ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
        // The order 2, 3, 1 is deliberately not ascending, so a sorted result would be noticed.
        // The null paper stands for an unchecked box. It lies between two checked lines, so a text
        // carried over from the line before would show.
        const std::pair<const char16_t*, const char16_t*> lines[] = {{u"2", u"2-3"}, {u"3", nullptr}, {u"1", u"1"}};
        for (const auto& [pszPos, pszPaper] : lines) {
            pDlg->CheckDlgButton(CReprintRecordsDlg::kPaperCheckID, pszPaper ? BST_CHECKED : BST_UNCHECKED);
            pDlg->SetDlgItemText(CReprintRecordsDlg::kPaperID, pszPaper ? pszPaper : u"");
            pDlg->SetDlgItemText(CReprintRecordsDlg::kPositionID, pszPos);
            pDlg->OnAddByPosition();
        }
        // The box is left checked with a text of its own: it names no listed record.
        pDlg->CheckDlgButton(CReprintRecordsDlg::kPaperCheckID, BST_CHECKED);
        pDlg->SetDlgItemText(CReprintRecordsDlg::kPaperID, u"9");
        pDlg->OnOK();
    });
    ASSERT_TRUE(TheQuorvantisViewHooks().ChooseReprintRecords(Doc()->GetTemplate(), 3, arGroups, arPages));
    EXPECT_EQ(script.Pending(), 0u) << "the Reprint Records dialog did not show";
    ASSERT_EQ(arGroups.GetSize(), 3);
    ASSERT_EQ(arPages.GetSize(), 3);
    // Positions become groups counted from 0, so 2, 3, 1 turn into 1, 2, 0 in the order they were
    // added. The line with the unchecked box reads "All", and the 9 left in the edit box appears
    // nowhere.
    const std::pair<int, const char*> expected[] = {{1, "2-3"}, {2, "All"}, {0, "1"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(arGroups[i], expected[i].first) << i;
        EXPECT_EQ(Cs8(arPages[i]), expected[i].second) << i;
    }
}

TEST_F(ProcessorComposition, FirstStartAsksTheUserInformationAndTheNextStartLoadsIt)
{
    // The first start: the dialog shows, its edits go to the user's file.
    ASSERT_NE(Start([](CDialog& d) {
                  // The cast shows that the dialog at the first start is really the one expected.
                  // ASSERT inside a handler leaves only the handler, not the test, so the checks
                  // after Start are still needed.
                  auto* pDlg = dynamic_cast<CUserInfoDlg*>(&d);
                  ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
                  pDlg->SetDlgItemText(CUserInfoForm::kEditIds[0], u"Ingrid");
                  pDlg->OnOK();
              }),
              nullptr);
    // Shows that OK reached the memory of the running program. The same check after Restart is the
    // one that proves the file, because Restart clears this memory first.
    EXPECT_EQ(Cs8(TheUserInformation().GetField(0)), "Ingrid");
    // The next start asks nothing and finds the stored name.
    ASSERT_NE(Restart(), nullptr);
    EXPECT_EQ(Cs8(TheUserInformation().GetField(0)), "Ingrid");
}

// Cancel answers the first start's question too: the next start asks nothing.
TEST_F(ProcessorComposition, FirstStartUserInformationCancelledIsNotAskedAgain)
{
    // Stays false if no dialog comes up or if it is one of another class, so one flag covers both
    // cases.
    bool bAsked = false;
    ASSERT_NE(Start([&](CDialog& d) {
                  bAsked = dynamic_cast<CUserInfoDlg*>(&d) != nullptr;
                  d.EndDialog(IDCANCEL);
              }),
              nullptr);
    EXPECT_TRUE(bAsked);
    // Cancel leaves a user information file behind too. Restart then reports a failure by itself
    // if the new start takes any scripted step, so no further check is needed after it.
    EXPECT_TRUE(FileExists(GetUserInformationFilePath()));
    ASSERT_NE(Restart(), nullptr);
}

TEST_F(ProcessorComposition, BusinessInformationAndPresetDataOpenTheirDialogs)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    // The two rows differ only in the command and the expected class. A dynamic_cast needs its
    // type at compile time, so each row brings a small function for it; a lambda without captures
    // converts to that pointer.
    struct Case {
        UINT nID;
        bool (*isDialog)(CDialog&);
    };
    for (const Case& c : {Case{ID_APP_BUSINESS_INFO, [](CDialog& d) { return dynamic_cast<CUserInfoDlg*>(&d) != nullptr; }},
                          Case{ID_APP_PRESET_DATA, [](CDialog& d) { return dynamic_cast<CPresetDataDlg*>(&d) != nullptr; }}}) {
        SCOPED_TRACE(c.nID);
        bool bShown = false;
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        // The handler runs inside the SendMessage below, since the dialog is modal. The references
        // to c and bShown are therefore still valid, and bShown can be checked as soon as the
        // command returns.
        script.RunDialog([&](CDialog& d) {
            bShown = c.isDialog(d);
            d.EndDialog(IDCANCEL);
        });
        pFrame->SendMessage(WM_COMMAND, c.nID);
        EXPECT_TRUE(bShown);
    }
}

TEST_F(ProcessorComposition, FrameKeysFindARecordAndMoveBetweenRecords)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisView* pView = View();
    ASSERT_NE(pView, nullptr);
    QWidget* w = pView->GetWidget();
    ASSERT_NE(w, nullptr);
    {
        bool bFind = false;
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([&](CDialog& d) {
            bFind = dynamic_cast<CFindRecordDlg*>(&d) != nullptr;
            d.EndDialog(IDCANCEL);
        });
        // Sent to the view's widget and not to the frame, as that is where a user's key arrives.
        // The accelerator of the frame has to pick it up from there.
        QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(bFind) << "Ctrl+F";
    }
    struct Case {
        Qt::Key key;
        int nFrom, nTo;
    };
    // Groups counted from 0: Down goes from 1 to 2, Up from 2 to 1, and Left from 2 straight to 0.
    // Left starts at 2 and not at 1, as otherwise a jump to the first record could not be told
    // from a single step back.
    for (const Case& c : {Case{Qt::Key_Down, 1, 2}, Case{Qt::Key_Up, 2, 1}, Case{Qt::Key_Left, 2, 0}}) {
        SCOPED_TRACE(c.key);
        Doc()->SetCurrentRecordGroup(c.nFrom);
        QTest::keyClick(w, c.key);
        EXPECT_EQ(Doc()->GetCurrentRecordGroup(), c.nTo);
    }
    // Right is the counterpart of Left. From group 0 it has to land beyond 2, which a single step
    // forward would not do.
    Doc()->SetCurrentRecordGroup(0);
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_GT(Doc()->GetCurrentRecordGroup(), 2);
}

TEST_F(ProcessorComposition, ContextMenuCarriesTheViewsCommands)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisView* pView = View();
    ASSERT_NE(pView, nullptr);
    std::vector<UINT> ids;
    bool bComponents = false;
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        // The handler is given the open menu, reads its entries and returns the command to choose.
        // Reading and choosing happen in one go, so the same menu that is checked also has to lead
        // to the dialog queued next.
        script.ChooseMenu([&](QMenu& menu) {
            for (QAction* a : menu.actions())
                if (!a->isSeparator())
                    ids.push_back(a->data().toUInt());
            return 32876u;  // Shapes Properties
        });
        script.RunDialog([&](CDialog& d) {
            bComponents = dynamic_cast<CFOComponentsListDlg*>(&d) != nullptr;
            d.EndDialog(IDCANCEL);
        });
        // The right button's release asks for the menu.
        pView->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
        Pump();
        EXPECT_EQ(script.Pending(), 0u);
    }
    // The comparison includes the order, with separators left out. An entry that is added, removed
    // or moved in the menu needs the same change here.
    EXPECT_EQ(ids, (std::vector<UINT>{32779, 32875, 32876, 32787, 32777, 32835, 57605}));
    EXPECT_TRUE(bComponents);
}

TEST_F(ProcessorComposition, ImageGalleryItemsOpenTheExportOfTheirFormat)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    // The gallery's list is found by its object name, which is made of "gallery_" and the command
    // id. The count is checked because the loop relies on it: an empty list would pass without
    // testing anything.
    auto* pList = pFrame->GetWidget()->findChild<QListWidget*>(QStringLiteral("gallery_%1").arg(ID_MF_IMAGE_GALLERY));
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->count(), 5);
    for (int nItem = 0; nItem < pList->count(); ++nItem) {
        SCOPED_TRACE(pList->item(nItem)->text().toStdString());
        int nKind = -1;
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        // The kind is read while the dialog is open, as it does not exist any more after the
        // command. It stays -1 if another dialog shows up, which matches no item.
        script.RunDialog([&](CDialog& d) {
            if (auto* pDlg = dynamic_cast<CImageExportDlg*>(&d))
                nKind = pDlg->m_nKind;
            d.EndDialog(IDCANCEL);
        });
        // Emits the list's own signal instead of sending a command, because a command message
        // would not say which item was meant. The kinds count from 1, so item 0 must give kind 1
        // and item 4 kind 5.
        emit pList->itemClicked(pList->item(nItem));
        EXPECT_EQ(nKind, nItem + 1);
    }
}

TEST_F(ProcessorComposition, DataCenterPaneShowsTheSamplesRecords)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CDockablePane* pPane = pFrame->GetPane(ID_PANE_DATA);
    ASSERT_NE(pPane, nullptr);
    // The command toggles the pane, so it is sent only when the pane is hidden; sent
    // unconditionally it would hide a visible one.
    if (!pPane->IsPaneVisible())
        pFrame->SendMessage(WM_COMMAND, ID_MF_DATA_CENTER);
    Pump();
    auto* pContent = dynamic_cast<CDataPreviewPane*>(pPane->GetContent());
    ASSERT_NE(pContent, nullptr) << "the Data center pane is a plain window";
    CRecordPreviewGrid& grid = pContent->GetGrid();
    EXPECT_NE(grid.GetSource(), nullptr);
    ASSERT_GT(grid.GetColumnCount(), 1);
    std::vector<std::string> names;
    // The grid hands out its texts on request: row and column go in through the GV_DISPINFO and
    // the text comes back in it. Three rows are read, so the test does not depend on which of the
    // first rows holds the record.
    for (int nRow = 0; nRow < 3; ++nRow) {
        GV_DISPINFO info;
        info.nRow = nRow;
        info.nCol = 1;
        grid.GetCell(info);
        names.push_back(Cs8(info.strText));
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Ann Berg"), names.end());
}

// The Data center hidden and shown again shows the active template's records; a template
// closed while the pane is hidden leaves nothing of its source in the grid, whether the pane
// goes and comes by the ribbon command or by the dock's own close button and menu.
TEST_F(ProcessorComposition, DataCenterPaneShownAgainFollowsTheActiveTemplate)
{
    // A second file, and not the same one twice, so that the program has two documents with a data
    // source of their own each. Comparing the source pointers then tells which template the grid
    // follows.
    std::filesystem::copy_file(m_dir / "sample.kbt", m_dir / "second.kbt");
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CDockablePane* pPane = pFrame->GetPane(ID_PANE_DATA);
    ASSERT_NE(pPane, nullptr);
    auto* pDock = pFrame->GetWidget()->findChild<QDockWidget*>(QStringLiteral("pane_%1").arg(ID_PANE_DATA));
    ASSERT_NE(pDock, nullptr);
    // Both ways hide a visible pane and show a hidden one. The command goes through the frame's
    // handler, while toggleViewAction belongs to the dock widget and changes the pane without any
    // command, so the pane has to notice by itself.
    const auto byCommand = [&] { pFrame->SendMessage(WM_COMMAND, ID_MF_DATA_CENTER); };
    const auto byDock = [&] { pDock->toggleViewAction()->trigger(); };
    if (!pPane->IsPaneVisible())
        byCommand();
    Pump();
    auto* pContent = dynamic_cast<CDataPreviewPane*>(pPane->GetContent());
    ASSERT_NE(pContent, nullptr);
    CRecordPreviewGrid& grid = pContent->GetGrid();
    CQuorvantisDoc* pFirst = Doc();
    ASSERT_NE(pFirst, nullptr);
    CLNVDPSource* pFirstSource = pFirst->GetTemplate().GetMainSource();
    ASSERT_NE(pFirstSource, nullptr);

    // Hidden and shown again with nothing changed in between: the same source and its ten records
    // have to come back.
    byCommand();
    byCommand();
    Pump();
    EXPECT_EQ(grid.GetSource(), pFirstSource);
    EXPECT_EQ(grid.GetRowCount(), 10);

    const struct {
        const char* how;
        std::function<void()> toggle;
    } ways[] = {{"command", byCommand}, {"dock", byDock}};
    // Each round opens the second template, hides the pane, closes that template and shows the
    // pane again. It ends with the first template active and the pane visible, which is where the
    // next round has to start.
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        CDocument* pSecond = m_pApp->OpenDocumentFile(Ws(m_dir / "second.kbt"));
        ASSERT_NE(pSecond, nullptr);
        Pump();
        ASSERT_EQ(Doc(), pSecond);
        EXPECT_EQ(grid.GetSource(), Doc()->GetTemplate().GetMainSource());
        w.toggle();
        Pump();
        ASSERT_FALSE(pPane->IsPaneVisible());
        // Keeps the close from asking whether to save, as no answer to such a question is queued
        // here.
        pSecond->SetModifiedFlag(FALSE);
        pFrame->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
        Pump();
        ASSERT_EQ(Doc(), pFirst);
        w.toggle();
        Pump();
        ASSERT_TRUE(pPane->IsPaneVisible());
        EXPECT_EQ(grid.GetSource(), pFirstSource);
        // A comparison of pointers alone would not show that the source can still be used. Reading
        // a cell goes through it to the data of the template that stayed open.
        GV_DISPINFO info;
        info.nRow = 0;
        info.nCol = 1;
        grid.GetCell(info);
        EXPECT_FALSE(info.strText.IsEmpty());
    }
}

// The Data center closed in the last session is made when first shown: it shows the records
// of the template opened meanwhile.
TEST_F(ProcessorComposition, DataCenterClosedAtStartShowsTheOpenTemplateWhenFirstShown)
{
    // DataPanel is 0 before the start, so the pane is closed while the sample is being opened. The
    // grid therefore cannot have heard of the opening and must look up the template when the pane
    // is first shown.
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); }, {{u"DataPanel", 0}});
    ASSERT_NE(pFrame, nullptr);
    CDockablePane* pPane = pFrame->GetPane(ID_PANE_DATA);
    ASSERT_NE(pPane, nullptr);
    ASSERT_FALSE(pPane->IsPaneVisible());
    ASSERT_NE(Doc(), nullptr);
    pFrame->SendMessage(WM_COMMAND, ID_MF_DATA_CENTER);
    Pump();
    ASSERT_TRUE(pPane->IsPaneVisible());
    auto* pContent = dynamic_cast<CDataPreviewPane*>(pPane->GetContent());
    ASSERT_NE(pContent, nullptr);
    EXPECT_EQ(pContent->GetGrid().GetSource(), Doc()->GetTemplate().GetMainSource());
    EXPECT_EQ(pContent->GetGrid().GetRowCount(), 10);
}

TEST_F(ProcessorComposition, HelpOfAProcessorDialogOpensItsTopic)
{
    std::filesystem::create_directories(m_dir / "Document");
    // Written before the start into the Document folder beneath the module folder, which SetUp
    // points at the test's folder. The map ties dialog 3425 to find.htm, and the page itself is
    // made so that the link leads to an existing file.
    WriteText(m_dir / "Document/ProcessorConfig.xml",
              "<Help><FileName>Help.chm</FileName><Dialog><Map><ID>3425</ID><Link>find.htm</Link></Map></Dialog></Help>");
    WriteText(m_dir / "Document/find.htm", "<p>Find</p>");
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([](CDialog& d) {
            QTest::keyClick(d.GetWidget(), Qt::Key_F1);
            d.EndDialog(IDCANCEL);
        });
        pFrame->SendMessage(WM_COMMAND, 32796);  // Find Record, dialog 3425
        EXPECT_EQ(script.Pending(), 0u);
    }
    // The topic went to the shell handler of the fixture and not to a browser. Exactly one entry
    // also shows that a single F1 opens the topic once.
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(m_opened[0]).filename(), "find.htm");
}

TEST_F(ProcessorComposition, UserInformationValuePrintsTheStoredName)
{
    const QString cups = qEnvironmentVariable("QV_CUPS_DIR");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || cups.isEmpty())
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    {
        // The sample with an edit box on its first page bound to the user's first name.
        CExtTabModelManager tmpl;
        // The template on disk is changed before the program starts, so the processor meets the
        // edit box as part of an ordinary file. The block ends the manager's life before the
        // program opens the same file.
        ASSERT_TRUE(tmpl.LoadFromFile(Ws(m_dir / "sample.kbt"))) << Cs8(tmpl.GetFileError());
        auto* pPage = tmpl.GetTemplatePage(0);
        ASSERT_NE(pPage, nullptr);
        auto* pBox = new CFOPEFormBaseShape;
        FOPPointList points;
        for (const CPoint& pt : {CPoint(20, 20), CPoint(320, 20), CPoint(320, 60), CPoint(20, 60)})
            points.Add(pt);
        pBox->CreateFromPoints(points, CString());
        pBox->SetShapeType(3);
        AddBindingProperties(pBox);
        // The box is bound to field 0 of the user information. That is the field the dialog's
        // first edit fills and GetField(0) returns, so the name typed below is what must come out
        // on paper.
        pBox->SetPropInt(P_ID_EXT_BIND_DATA, kBindUserInfo);
        pBox->SetPropInt(P_ID_BIND_USERINFO, 0);
        ASSERT_TRUE(pPage->AddShape(pBox));
        ASSERT_TRUE(tmpl.SaveToFile(Ws(m_dir / "sample.kbt"))) << Cs8(tmpl.GetFileError());
    }
    // The first start stores the name; the next one prints it from the user's file.
    ASSERT_NE(Start([](CDialog& d) {
                  auto* pDlg = dynamic_cast<CUserInfoDlg*>(&d);
                  ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
                  pDlg->SetDlgItemText(CUserInfoForm::kEditIds[0], u"Ingrid");
                  pDlg->OnOK();
              }),
              nullptr);
    // After the restart the memory holds only what was read from the user's file, so the printed
    // name cannot be a leftover of the dialog.
    CMainFrame* pFrame = Restart();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(View(), nullptr);
    const QString out = cups + QStringLiteral("/out/qv-pdf.out");
    QFile::remove(out);
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PrintToPdfQueue, nullptr);
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        pFrame->SendMessage(WM_COMMAND, 32812);  // Direct Print of the selected records
    }
    QElapsedTimer t;
    t.start();
    // Waits until the output exists and the queue holds no more jobs, for at most 30 seconds. A
    // file that exists while its job is still listed may be incomplete.
    while (t.elapsed() < 30000 &&
           (!QFile::exists(out) ||
            !RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty()))
        Pump();
    ASSERT_TRUE(QFile::exists(out)) << "nothing printed";
    // The options -f 1 and -l 1 limit the text to the first page, the one the edit box was added
    // to.
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                               QStringLiteral("1"), out, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Ingrid"))) << text.toStdString();
}

TEST_F(ProcessorComposition, ExchangeFileWithoutTheTemplatesFieldsNamesWhatIsMissing)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisDoc* pDoc = Doc();
    ASSERT_NE(pDoc, nullptr);
    // The new data has the fields Name and City but not Order, which the sample's template uses.
    // That missing field is what makes the dialog come up.
    WriteText(m_dir / "other.csv", "Name,City\nZed,Bergen\n");
    std::vector<std::string> tableFields, required;
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([&](CDialog& d) {
            auto* pDlg = dynamic_cast<CExchangeFieldDlg*>(&d);
            ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
            for (INT_PTR i = 0; i < pDlg->m_arTableFields.GetSize(); ++i)
                tableFields.push_back(Cs8(pDlg->m_arTableFields[i]));
            // GetNext returns the entry and moves pos on to the next one; the loop ends when pos
            // becomes null after the last. An empty list starts with null and gives no pass at
            // all.
            for (POSITION pos = pDlg->m_lstTemplateFields.GetHeadPosition(); pos;)
                required.push_back(Cs8(pDlg->m_lstTemplateFields.GetNext(pos)));
            d.EndDialog(IDCANCEL);
        });
        CString strPath = Ws(m_dir / "other.csv");
        // With the dialog cancelled the switch does not happen, and the empty string returned says
        // so. The check of sample.csv at the end then compares the test's copy with the example it
        // was made from.
        EXPECT_TRUE(pDoc->SwitchDataTable(0, strPath, CString()).IsEmpty());
        EXPECT_EQ(script.Pending(), 0u) << "no word of the missing fields";
    }
    EXPECT_EQ(tableFields, (std::vector<std::string>{"Name", "City"}));
    EXPECT_NE(std::find(required.begin(), required.end(), "Order"), required.end());
    // The template's own data is back.
    EXPECT_EQ(ReadText(m_dir / "sample.csv"), ReadText(std::string(QV_SOURCE_DIR) + "/examples/sample.csv"));
}

// Under the frame's layer, the program's own hook lines the fields up the same way.
TEST_F(ProcessorComposition, ExchangeFieldsBelowTheFrameShowTheLinedUpFields)
{
    ASSERT_NE(Start([](CDialog& d) { d.EndDialog(IDCANCEL); }), nullptr);
    CQuorvantisDocHooks* pHooks = &TheQuorvantisDocHooks();
    // The hooks form a chain in which each layer knows the next. The walk stops at the first that
    // is not a layer, so the call below reaches that hook directly, without the layers above it
    // answering first.
    while (auto* pLayer = dynamic_cast<CQuorvantisDocHookLayer*>(pHooks))
        pHooks = pLayer->GetNext();
    ASSERT_NE(pHooks, nullptr);
    int nRows = -1;
    std::string strFirst;
    CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
    script.RunDialog([&](CDialog& d) {
        auto* pDlg = dynamic_cast<CExchangeFieldDlg*>(&d);
        ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
        nRows = pDlg->GetGrid().GetRowCount();
        strFirst = Cs8(pDlg->GetGrid().GetItemText(0, 2));
        d.EndDialog(IDOK);
    });
    CStringArray arFields, arRequired;
    arFields.Add(CString(u"Name"));
    arFields.Add(CString(u"City"));
    arRequired.Add(CString(u"Order"));
    pHooks->ShowExchangeFields(arFields, arRequired);
    EXPECT_EQ(script.Pending(), 0u);
    // Two fields are offered and one other is required. No offered field has the required name, so
    // nothing falls together and three rows are left, beginning with the first offered field.
    EXPECT_EQ(nRows, 3);
    EXPECT_EQ(strFirst, "Name");
}

TEST_F(ProcessorComposition, SubmitPreviewOfAFormButtonShowsItsCommand)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisView* pView = View();
    ASSERT_NE(pView, nullptr);
    auto* pPage = dynamic_cast<CExtTabModel*>(pView->GetCurrentModel());
    ASSERT_NE(pPage, nullptr);
    CFODrawShape* pButton = pPage->AddNewShape(2, CRect(10, 10, 90, 40), u"Send");
    ASSERT_NE(pButton, nullptr);
    pButton->AddUserPropInt(9260, 2, u"Action");  // preview
    pButton->AddUserPropInt(9262, 2, u"Target");  // e-mail
    CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
    script.AnswerMessageBox(IDOK);
    // Called directly with the shape, so the test does not depend on where the button lies on the
    // screen. The two properties set above choose the action and the target that the message has
    // to name.
    pView->OnFormSubmit(pButton);
    ASSERT_EQ(script.m_messages.size(), 1u) << "no preview";
    // rfind with position 0 can only match at the very beginning, so this asks whether the message
    // starts with the text. What follows it may vary.
    EXPECT_EQ(Cs8(script.m_messages[0]).rfind("Submit: E-mail: ", 0), 0u) << Cs8(script.m_messages[0]);
}

// Runs the statements on a new database file.
void MakeDatabase(const std::string& path, const std::vector<std::string>& statements)
{
    // sqlite3_open creates the file if it is not there, so the path should be a new one: CREATE
    // TABLE fails on a table that already exists. A statement that fails is reported with its
    // text, and the rest still run.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements)
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

TEST_F(ProcessorComposition, ExchangeDatabaseWithoutTheTemplatesTableAsksForOne)
{
    MakeDatabase(m_dir / "orders.db", {"CREATE TABLE orders (Name TEXT, City TEXT)", "INSERT INTO orders VALUES ('Ann', 'Oslo')"});
    MakeDatabase(m_dir / "other.db", {"CREATE TABLE customers (Name TEXT, City TEXT)", "CREATE TABLE notes (Text TEXT)"});
    {
        // The block saves the template and ends the manager before the program opens the file. The
        // table name is part of the connection text, so the template asks for "orders" by name
        // later on.
        CExtTabModelManager tmpl;
        tmpl.NewPage(u"One");
        ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(Ws("file=" + (m_dir / "orders.db") + ";kind=database;table=orders")), 1);
        ASSERT_TRUE(tmpl.SaveToFile(Ws(m_dir / "orders.kbt"))) << Cs8(tmpl.GetFileError());
    }
    // Start always opens the sample, so the application is set up by hand with the same steps in
    // the same order but another template on the command line. TearDown ends it in the same way,
    // as it is kept in m_pApp.
    m_pApp = std::make_unique<CProcessorApp>();
    m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
    m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
    m_pApp->m_arguments = {Ws(m_dir / "orders.kbt")};
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        ASSERT_TRUE(m_pApp->InitInstance());
    }
    CQuorvantisDoc* pDoc = Doc();
    ASSERT_NE(pDoc, nullptr);
    std::vector<std::string> offered;
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([&](CDialog& d) {
            auto* pDlg = dynamic_cast<CSelectTableDlg*>(&d);
            ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
            for (INT_PTR i = 0; i < pDlg->m_arCandidates.GetSize(); ++i)
                offered.push_back(Cs8(pDlg->m_arCandidates[i]));
            d.EndDialog(IDCANCEL);
        });
        CString strPath = Ws(m_dir / "other.db");
        // The new database has no table called "orders", only two others, so the program cannot
        // choose by itself. Cancelling the choice makes the switch return an empty string.
        EXPECT_TRUE(pDoc->SwitchDataTable(0, strPath, u"orders").IsEmpty());
        EXPECT_EQ(script.Pending(), 0u) << "no table to choose";
    }
    // Sorted first, because the order in which the tables are offered is not what is being tested.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"customers", "notes"}));
}

// A button of a processor dialog opens the dialog the program puts behind it.
TEST_F(ProcessorComposition, DialogButtonsReachTheDialogsBehindThem)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    // One row describes a path through two dialogs: the command that opens the first, the button
    // in it, and a check for the class of each.
    struct Case {
        const char* what;
        UINT nCommand;  // opens the first dialog
        UINT nButton;   // its button that opens the second
        bool (*isFirst)(CDialog&);
        bool (*isSecond)(CDialog&);
    };
    const Case cases[] = {
        {"record filter's script editor", 32841, IDC_RF_SCRIPT_EDITOR,
         [](CDialog& d) { return dynamic_cast<CRecordFilterDlg*>(&d) != nullptr; },
         [](CDialog& d) { return dynamic_cast<CScriptEditorDlg*>(&d) != nullptr; }},
        {"split print's data fields", ID_QV_SPLIT_PRINT, IDC_SP_INSERT_FIELD,
         [](CDialog& d) { return dynamic_cast<CSplitPrintDlg*>(&d) != nullptr; },
         [](CDialog& d) { return dynamic_cast<CInsertVarDataDlg*>(&d) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool bFirst = false, bSecond = false;
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        // The two answers nest. The click in the first handler opens the second dialog, whose
        // handler runs to its end inside that SendMessage; only then is the first dialog closed.
        // They have to be queued in this order, since the first one opened takes the first answer.
        script.RunDialog([&](CDialog& d) {
            bFirst = c.isFirst(d);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(c.nButton, BN_CLICKED), 0);
            d.EndDialog(IDCANCEL);
        });
        script.RunDialog([&](CDialog& d) {
            bSecond = c.isSecond(d);
            d.EndDialog(IDCANCEL);
        });
        pFrame->SendMessage(WM_COMMAND, c.nCommand);
        EXPECT_TRUE(bFirst);
        EXPECT_TRUE(bSecond);
    }
}

// A VBScript filter opens the script editor in VBScript, and OK keeps its language.
TEST_F(ProcessorComposition, RecordFilterScriptEditorKeepsTheFiltersLanguage)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    // A reference to the open template's own properties, so the dialog works on these values and
    // the checks at the end read what its OK stored.
    CPXTemplateProperty& prop = Doc()->GetTemplate().GetTemplateProperty();
    prop.RecordFilterMode = 1;
    prop.RecordFilterScript = u"[Qty] > 3";
    prop.RecordFilterLanguage = u"VBScript";
    prop.RecordFilterLanguageNumber = 1;
    int nShownLanguage = -1;
    CString strShown;
    CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
    script.RunDialog([&](CDialog& d) {
        // The editor opens and closes inside this message. The OK that follows then stores the
        // filter with what the editor handed back, so both dialogs take part in keeping the
        // language.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RF_SCRIPT_EDITOR, BN_CLICKED), 0);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    script.RunDialog([&](CDialog& d) {
        // The position in the combo box is compared with RecordFilterLanguageNumber: 1 was set
        // above, so entry 1 must be chosen. An editor that always started with its first entry
        // would show 0.
        nShownLanguage = static_cast<CComboBox*>(d.GetDlgItem(CScriptEditorDlg::kLanguageID))->GetCurSel();
        strShown = d.GetDlgItemText(CScriptEditorDlg::kScriptID);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    pFrame->SendMessage(WM_COMMAND, 32841);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(nShownLanguage, 1);
    EXPECT_EQ(Cs8(strShown), "[Qty] > 3");
    EXPECT_EQ(Cs8(prop.RecordFilterScript), "[Qty] > 3");
    EXPECT_EQ(Cs8(prop.RecordFilterLanguage), "VBScript");
    EXPECT_EQ(prop.RecordFilterLanguageNumber, 1);
}

TEST_F(ProcessorComposition, PictureShapePropertiesOpenTheImagePropertiesDialog)
{
    ASSERT_NE(Start([](CDialog& d) { d.EndDialog(IDCANCEL); }), nullptr);
    auto* pImage = new CFOImageShape;
    // The shape is counted by reference and belongs to no page here. The test holds one reference
    // while the dialog works on the shape, and gives it up once the script is done.
    pImage->AddRef();
    bool bShown = false;
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([&](CDialog& d) {
            bShown = dynamic_cast<CFOImagePropDlg*>(&d) != nullptr;
            d.EndDialog(IDCANCEL);
        });
        pImage->OnEditProperties();
    }
    pImage->Release();
    EXPECT_TRUE(bShown);
}

}  // namespace

namespace {

// ---- The workflow page

// What the canvas's window shows now, as the screen holds it.
QImage ShownOnScreen(QWidget* w)
{
    // Takes the picture from the screen and not with QWidget::grab, which would have the widget
    // draw itself anew and so hide exactly the leftovers that are looked for. The canvas is cut
    // out by its position within its top-level window.
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    return top->screen()->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

// The pixels two pictures differ in.
int PixelsApart(const QImage& a, const QImage& b)
{
    // Pictures of different size cannot be compared pixel by pixel. The result is one more than a
    // full difference, for example 101 for a picture of 10 by 10, so it can be neither 0 nor a
    // real count.
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    // Both are brought to the same format without transparency, so that only the visible colours
    // count and not the way each picture is stored.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            n += x.pixel(c, r) != y.pixel(c, r);
    return n;
}

}  // namespace

// The palette item of the kind dropped at a client point of the canvas: the new step.
CFODrawShape* DropStep(CZelBackstageFlow& page, int nKind, CPoint ptClient)
{
    // Searches the palette's two levels, the top entries and their children, for the kind stored
    // as item data. Both loops stop at the first match. Null is returned when the kind is missing,
    // the item gives no drag data, or the drop does not add exactly one shape.
    CFlowStepTree& palette = page.GetPalette();
    HTREEITEM hItem = nullptr;
    for (HTREEITEM h = palette.GetRootItem(); h && !hItem; h = palette.GetNextSiblingItem(h)) {
        if (static_cast<int>(palette.GetItemData(h)) == nKind)
            hItem = h;
        for (HTREEITEM c = palette.GetChildItem(h); c && !hItem; c = palette.GetNextSiblingItem(c))
            if (static_cast<int>(palette.GetItemData(c)) == nKind)
                hItem = c;
    }
    COleDataSource source;
    if (!hItem || !palette.CacheDragData(hItem, source))
        return nullptr;
    // The drop goes through the same data a real drag would carry. The data object refers to this
    // MIME data without a copy made here, so it is declared first and thereby destroyed after the
    // object attached to it.
    std::unique_ptr<QMimeData> pMime(source.MakeMimeData());
    COleDataObject data;
    data.Attach(pMime.get());
    CFODataModel* pModel = page.GetShownModel();
    // The shape count before the drop is also the index of the new shape, because it is added at
    // the end: with 3 shapes before, the new one is at index 3.
    const int nBefore = pModel->GetShapeCount();
    page.GetCanvas()->OnDragEnter(&data, 0, ptClient);
    if (!page.GetCanvas()->OnDrop(&data, DROPEFFECT_COPY, ptClient) || pModel->GetShapeCount() != nBefore + 1)
        return nullptr;
    return pModel->GetShapeAt(nBefore);
}

// The workflow page of the File view with two steps dropped from its palette: a click selects
// a step, also at its centre where its port lies; the screen then shows what a full repaint
// draws, the context icons of the step selected before gone; a drag from the port still draws
// a link; the right button selects the step and opens no menu (the canvas has none).
TEST_F(ProcessorComposition, WorkflowStepsSelectByAClickAndLeaveNoIconsBehind)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    auto* pPage = dynamic_cast<CZelBackstageFlow*>(pFrame->GetRibbon()->OpenBackstagePage(u"Workflow Design"));
    ASSERT_NE(pPage, nullptr);
    Pump();
    CZelFlowDrawWnd* pCanvas = pPage->GetCanvas();
    ASSERT_NE(pCanvas, nullptr);
    CFODataModel* pModel = pPage->GetShownModel();
    // The two steps are dropped 200 pixels apart, one above the other, so that a click on one
    // cannot hit the other.
    CFODrawShape* pSource = DropStep(*pPage, kFlowTextFile, CPoint(90, 100));
    CFODrawShape* pTemplate = DropStep(*pPage, kFlowTemplateDesign, CPoint(90, 300));
    ASSERT_NE(pSource, nullptr);
    ASSERT_NE(pTemplate, nullptr);
    Pump();
    // Works out the mouse position from the shape's rectangle. dx is added before the conversion,
    // so it counts in the page's units and not in screen pixels.
    const auto device = [&](CFODrawShape* pShape, int dx) {
        CPoint pt = pShape->GetBoundRect().CenterPoint();
        pt.x += dx;
        pCanvas->LPtoDPPoint(&pt);
        return MAKELPARAM(pt.x, pt.y);
    };
    // A click, or with pTo a drag to that step. The drag moves in four equal parts between the
    // centres, for example 25, 50, 75 and 100 over a distance of 100, so the canvas sees movement
    // on the way and not just a jump to the target.
    const auto press = [&](UINT nDown, UINT nUp, CFODrawShape* pShape, int dx, CFODrawShape* pTo = nullptr) {
        pCanvas->SendMessage(nDown, nDown == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, device(pShape, dx));
        if (pTo)
            for (int i = 1; i <= 4; ++i) {
                const CPoint a = pShape->GetBoundRect().CenterPoint(), b = pTo->GetBoundRect().CenterPoint();
                CPoint pt(a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4);
                pCanvas->LPtoDPPoint(&pt);
                pCanvas->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
            }
        pCanvas->SendMessage(nUp, 0, device(pTo ? pTo : pShape, 0));
        Pump();
    };
    // The order matters: first the screen is taken as the click left it, then everything is
    // redrawn and taken again. 0 means that the click had already drawn all it should.
    const auto asRepainted = [&] {
        const QImage now = ShownOnScreen(pCanvas->GetWidget());
        // Drawn anew from the page, its off-screen picture included.
        const BOOL bRecalc = TRUE;
        pCanvas->InvalidateDocRect(FALSE, TRUE, &bRecalc);
        Pump();
        return PixelsApart(now, ShownOnScreen(pCanvas->GetWidget()));
    };
    struct Case {
        const char* what;
        CFODrawShape* pStep;
        int dx;  // from the centre
    };
    // The steps take turns, so each click moves the selection away from the other one, whose icons
    // then have to disappear. Both are clicked beside and at the centre, where the port could take
    // the click for the beginning of a link.
    for (const Case& c : {Case{"the source beside its centre", pSource, -40}, Case{"the template at its centre", pTemplate, 0},
                          Case{"the source at its centre", pSource, 0}, Case{"the template beside its centre", pTemplate, 30}}) {
        SCOPED_TRACE(c.what);
        press(WM_LBUTTONDOWN, WM_LBUTTONUP, c.pStep, c.dx);
        EXPECT_EQ(pCanvas->GetSelectionCount(), 1);
        EXPECT_EQ(pCanvas->GetFirstSelected(), c.pStep);
        EXPECT_EQ(asRepainted(), 0) << "pixels apart from a full repaint";
    }
    // A drag from the source's port to the template links them.
    const int nShapes = pModel->GetShapeCount();
    // Pressed at the same point as the click at the source's centre, only with movement before the
    // release. The link counts as a shape of its own, hence one more in the model.
    press(WM_LBUTTONDOWN, WM_LBUTTONUP, pSource, 0, pTemplate);
    EXPECT_EQ(pModel->GetShapeCount(), nShapes + 1) << "no link drawn";
    // The right button selects and shows no menu.
    CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
    // The queued choice is there to catch a menu if one appears, and it should remain unused.
    // Returning 0 would choose nothing.
    bool bMenu = false;
    script.ChooseMenu([&](QMenu&) {
        bMenu = true;
        return 0u;
    });
    press(WM_RBUTTONDOWN, WM_RBUTTONUP, pTemplate, 30);
    EXPECT_EQ(pCanvas->GetFirstSelected(), pTemplate);
    EXPECT_FALSE(bMenu);
    EXPECT_EQ(asRepainted(), 0) << "pixels apart from a full repaint";
}

// With two templates open the Window group's arrangements place both windows: stacked across
// the whole width, side by side over the whole height, or cascaded one title bar apart.
TEST_F(ProcessorComposition, WindowCommandsArrangeTheTemplatesWindows)
{
    std::filesystem::copy_file(m_dir / "sample.kbt", m_dir / "second.kbt");
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    {
        // Nothing is checked about questions during this opening, so the script's reports are
        // dropped.
        CUiScript quiet([](const CString&) {});
        m_pApp->OpenTemplateFile(Ws(m_dir / "second.kbt"));
    }
    Pump();
    const std::vector<CMDIChildWnd*> children = pFrame->GetChildFrames();
    ASSERT_EQ(children.size(), 2u);
    // The windows are placed within the viewport of the MDI area, so the expected rectangles are
    // worked out from it and hold for any frame size.
    const QRect area = pFrame->GetMdiArea()->viewport()->rect();
    // The template's widget fills the MDI window around it; the parent is the one that is
    // arranged.
    const auto place = [&](int i) { return children[static_cast<std::size_t>(i)]->GetWidget()->parentWidget()->geometry(); };
    pFrame->SendMessage(WM_COMMAND, CMDIFrameWnd::kIdWindowTileHorz);
    Pump();
    // The second window takes the rest and not another half, so an odd size leaves no gap: a
    // height of 721 gives 360 and 361. The widths below are divided in the same way.
    EXPECT_EQ(place(0), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(place(1), QRect(0, area.height() / 2, area.width(), area.height() - area.height() / 2));
    pFrame->SendMessage(WM_COMMAND, CMDIFrameWnd::kIdWindowTileVert);
    Pump();
    EXPECT_EQ(place(0), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(place(1), QRect(area.width() / 2, 0, area.width() - area.width() / 2, area.height()));
    pFrame->SendMessage(WM_COMMAND, CMDIFrameWnd::kIdWindowCascade);
    Pump();
    // The size of the step depends on the title bar, so no number is expected. It only has to be
    // above 0 and equal in both directions, with both windows the same size and narrower than the
    // area.
    EXPECT_EQ(place(0).topLeft(), QPoint(0, 0));
    EXPECT_GT(place(1).top(), 0);
    EXPECT_EQ(place(1).top(), place(1).left());
    EXPECT_EQ(place(1).size(), place(0).size());
    EXPECT_LT(place(0).width(), area.width());
}

// A save stores the template in its design state and leaves the page as the user saw it: the
// record shown and run mode (design mode would show the page's grid), from the design view too.
TEST_F(ProcessorComposition, ASaveLeavesThePageAsTheUserSawIt)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisDoc* pDoc = Doc();
    ASSERT_NE(pDoc, nullptr);
    // The design view is group -1, followed by two different records. The mode is a separate
    // matter: the page is expected in run mode before and after the save even at -1.
    for (const int nRecordGroup : {-1, 1, 4}) {
        SCOPED_TRACE(nRecordGroup);
        pDoc->SetCurrentRecordGroup(nRecordGroup);
        // Set by hand, because changing the record is not an edit of the template, and the check
        // after the save needs a flag that was really cleared.
        pDoc->SetModifiedFlag(TRUE);
        ASSERT_FALSE(pDoc->GetTemplate().m_bDesignMode);
        {
            CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
            pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        }
        EXPECT_FALSE(pDoc->IsModified());
        EXPECT_EQ(pDoc->GetCurrentRecordGroup(), nRecordGroup);
        EXPECT_FALSE(pDoc->GetTemplate().m_bDesignMode) << "left in design mode";
        // The file holds the design state whatever was shown.
        if (nRecordGroup == -1)
            continue;
        // The same template is saved once from the design view and once with the record shown. The
        // two files must be equal byte for byte; a field left filled with the record's data would
        // make them differ.
        pDoc->SetCurrentRecordGroup(-1);
        pDoc->SetModifiedFlag(TRUE);
        {
            CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
            pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        }
        const std::string strFromDesign = ReadText(m_dir / "sample.kbt");
        pDoc->SetCurrentRecordGroup(nRecordGroup);
        pDoc->SetModifiedFlag(TRUE);
        {
            CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
            pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        }
        EXPECT_EQ(ReadText(m_dir / "sample.kbt"), strFromDesign) << "the record shown reached the file";
    }
}

// Find Record and Options share their dialog template's id: in either order each opens its own.
TEST_F(ProcessorComposition, FindRecordAndOptionsEachShowTheirOwnDialog)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    // Collects the titles in the order the dialogs appear. One list for all four shows both a
    // wrong dialog and a missing one.
    std::vector<std::string> titles;
    CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
    for (int i = 0; i < 4; ++i)
        script.RunDialog([&](CDialog& d) {
            titles.push_back(Cs8(d.GetWindowText()));
            d.EndDialog(IDCANCEL);
        });
    // Each dialog is opened first after the other and then again, so one that was remembered under
    // the shared id would appear in the other's place.
    for (UINT nID : {32796u, 32840u, 32796u, 32840u})
        pFrame->SendMessage(WM_COMMAND, nID);
    EXPECT_EQ(titles, (std::vector<std::string>{"Find Record", "Options", "Find Record", "Options"}));
}


// The processor's dialogs that show a length, on a template saved in each unit of the page: the
// fields show the fixture's lengths in that unit, and OK without a change keeps everything.
TEST_F(ProcessorComposition, LengthDialogsShowThePagesUnitAndAnUnchangedOkKeepsTheTemplate)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisDoc* pDoc = Doc();
    ASSERT_NE(pDoc, nullptr);
    CExtTabModelManager& tmpl = pDoc->GetTemplate();
    CExtTabModel* pPage = tmpl.GetTemplatePage(0);
    ASSERT_NE(pPage, nullptr);
    // Taken from the program's own conversion, separately for each direction, so the lengths below
    // do not assume a certain resolution.
    const double dDpiX = FOUnitToPixelsF(FO_UNIT_INCH, 1.0, FALSE), dDpiY = FOUnitToPixelsF(FO_UNIT_INCH, 1.0, TRUE);
    ASSERT_GT(dDpiX, 0.0);
    // Adding 0.5 before the cast rounds to the nearest pixel, which holds for the positive lengths
    // used here. At 96 pixels per inch, 8 inches would give 768.
    const auto px = [&](double dInches, bool bVert) { return static_cast<int>(dInches * (bVert ? dDpiY : dDpiX) + 0.5); };
    // Paper of 8 x 11 in inside Letter's margins, labels of 4 x 3 in; the printer's calibration is
    // kept in millimetres.
    pPage->SetPaperTwips(12240, 15840);
    pPage->SetScaledPageRect(CRect(0, 0, px(8, false) - 1, px(11, true) - 1));
    const double dLabelX = px(4, false), dLabelY = px(3, true);
    pPage->SetPageExtents(&dLabelX, &dLabelY);
    CPXTemplateProperty& prop = tmpl.GetTemplateProperty();
    prop.BleedMode = 1;
    prop.CalibrateShift = 1;
    prop.CalibrateOffsetX = 1.5;
    prop.CalibrateOffsetY = -0.75;

    // The table runner knows nothing of the processor. It works through these functions: set a
    // unit, store the lengths in it, open a dialog by its command, and compare the saved state,
    // the undo steps and the modified flags around OK.
    UtHost host;
    host.setUnit = [&](const UtUnit& u) { pPage->SetMeasureUnitValue(u.nUnit); };
    // These lengths are stored in the page's unit, so they have to be written anew for each one.
    // With 25.4 units per inch, for millimetres, the half inch gap becomes 12.7. The dialog must
    // then show the same 12.7.
    host.setLengths = [&](double dPerInch) {
        pPage->GetPageProperty().HorizontalGap = 0.5 * dPerInch;
        pPage->GetPageProperty().VerticalGap = 0.25 * dPerInch;
        prop.BleedWidth = 0.125 * dPerInch;
        prop.CropMarkGap = 0.1 * dPerInch;
        prop.CropMarkWidth = 0.2 * dPerInch;
        prop.CropMarkHeight = 0.15 * dPerInch;
    };
    host.command = [&](UINT nID) { pFrame->SendMessage(WM_COMMAND, nID); };
    // What OK could change is in the page and in the template's properties, so both go into the
    // archive. A value altered by rounding on its way through a dialog field shows as a difference
    // here.
    host.save = [&](CArchive& ar) {
        pPage->Serialize(ar);
        prop.Serialize(ar);
    };
    host.undoSteps = [&] { return pPage->GetHistory().GetUndoRing().GetCount(); };
    // The modified state is kept in three places, the page, the template and the document. All
    // three are cleared here and asked below, so a dialog cannot escape notice by setting just
    // one.
    host.markSaved = [&] {
        pPage->SetModifiedFlag(FALSE);
        tmpl.SetModified(FALSE);
        pDoc->SetModifiedFlag(FALSE);
    };
    host.modified = [&] { return pPage->IsModified() || tmpl.IsModified() || pDoc->IsModified(); };
    // The pixel unit is the designer's ruler's, which gives it its size.
    std::vector<UtUnit> units = UtPageUnits();
    std::erase_if(units, [](const UtUnit& u) { return u.nUnit == FO_UNIT_USER; });
    // The lengths are given in inches, except those marked true, which are millimetres in every
    // unit. The paper's 12240 by 15840 twips are 8.5 by 11 inches at 1440 to the inch, and 215.9
    // by 279.4 in millimetres.
    RunUnitsTable(host, {
        {"Imposition", 32787,
         {{CImpositionDlg::kBleedWidthID, 0.125}, {CImpositionDlg::kCropGapID, 0.1}, {CImpositionDlg::kCropWidthID, 0.2},
          {CImpositionDlg::kCropHeightID, 0.15}, {CImpositionDlg::kOffsetXID, 1.5, true}, {CImpositionDlg::kOffsetYID, -0.75, true}},
         {3805, 3806, 3807, 3808}},
        // The paper is the sheet (Letter), not its printable part.
        {"Repetition", 32777,
         {{CRepetitionDlg::kPaperWidthID, 8.5}, {CRepetitionDlg::kPaperHeightID, 11.0},
          {CRepetitionDlg::kLayoutWidthID, 4.0}, {CRepetitionDlg::kLayoutHeightID, 3.0},
          {CRepetitionDlg::kColumnGapID, 0.5}, {CRepetitionDlg::kRowGapID, 0.25}},
         {3805, 3807}},
        // Letter paper, in millimetres whatever the page's unit.
        {"Page Setup", 57605, {{AFX_IDC_PAPER_WIDTH, 215.9, true}, {AFX_IDC_PAPER_HEIGHT, 279.4, true}}, {}},
    }, units);
}

// What the view's PostScript and background dialogs change is the template's: after OK,
// closing the template keeps it in the file.
TEST_F(ProcessorComposition, PostScriptSetsAndBackgroundChosenInTheirDialogsAreSavedAtClose)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisDoc* pDoc = Doc();
    ASSERT_NE(pDoc, nullptr);
    // The template may already contain some sets, so the later checks ask for one more than this
    // and not for a fixed number.
    const int nSets = pDoc->GetTemplate().GetTemplateProperty().Snippets.GetCount();
    // The picture is not created, as only its path is stored and compared.
    const CString strPicture = Ws(m_dir / "back.png");
    const struct {
        UINT nID;
        std::function<void(CDialog&)> answer;
    } rows[] = {
        {ID_QV_EMBED_POSTSCRIPT,
         [](CDialog& d) {
             ASSERT_NE(dynamic_cast<CEmbedPostScriptDlg*>(&d), nullptr) << Cs8(d.GetWindowText());
             // New adds one set, which OK then keeps. This is the extra one counted after the
             // dialogs and again in the file.
             static_cast<CButton*>(d.GetDlgItem(CEmbedPostScriptDlg::kNewID))->Click();
             d.SendMessage(WM_COMMAND, IDOK);
         }},
        {ID_QV_CHANGE_BACKGROUND,
         [&](CDialog& d) {
             ASSERT_NE(dynamic_cast<CChangeBackgroundDlg*>(&d), nullptr) << Cs8(d.GetWindowText());
             static_cast<CButton*>(d.GetDlgItem(CChangeBackgroundDlg::kAllowID))->Click();
             d.SetDlgItemText(CChangeBackgroundDlg::kPathID, strPicture);
             d.SendMessage(WM_COMMAND, IDOK);
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.nID);
        // Cleared before each dialog, so the check after it shows that this dialog marked the
        // document and not the one before.
        pDoc->SetModifiedFlag(FALSE);
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog(r.answer);
        pFrame->SendMessage(WM_COMMAND, r.nID);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(pDoc->IsModified());
    }
    ASSERT_EQ(pDoc->GetTemplate().GetTemplateProperty().Snippets.GetCount(), nSets + 1);
    ASSERT_NE(View()->GetCurrentModel(), nullptr);
    // The page is remembered by name, because the model and its pointer are gone once the
    // documents are closed. It is looked up by that name in the file.
    const std::string page = Cs8(View()->GetCurrentModel()->GetPageName());
    {
        CUiScript quiet([](const CString&) {});
        m_pApp->CloseAllDocuments(FALSE);
    }
    // Read with a manager of its own after the close, so the checks see what is in the file and
    // nothing that the program still had in memory.
    CExtTabModelManager back;
    ASSERT_TRUE(back.LoadFromFile(Ws(m_dir / "sample.kbt")));
    EXPECT_EQ(back.GetTemplateProperty().Snippets.GetCount(), nSets + 1);
    CExtTabModel* pPage = nullptr;
    for (int i = 0; i < back.GetPageCount(); ++i)
        if (Cs8(back.GetPageAt(i)->GetPageName()) == page)
            pPage = dynamic_cast<CExtTabModel*>(back.GetPageAt(i));
    ASSERT_NE(pPage, nullptr) << page;
    EXPECT_EQ(pPage->GetPageProperty().m_bBackgroundPicture, 1);
    EXPECT_EQ(Cs8(pPage->GetPageProperty().m_strBackgroundFile), Cs8(strPicture));
}
