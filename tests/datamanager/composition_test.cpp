// The data manager as its own start-up puts it together, the bundled sample's data open: every
// command of the ribbon does something, and dialog help reaches the program's help map.
#include "dmresource.h"
#include "mainfrm.h"
#include "shellopen.h"
#include "tabrovaneapp.h"
#include "tabrovanedoc.h"
#include "tabrovaneview.h"

#include "../support/close_questions_table.h"
#include "../support/command_table.h"
#include "../support/ribbon_commands.h"
#include "../support/tempfolder.h"

#include "commctrl.h"
#include "controls.h"
#include "dockpane.h"
#include "frame.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "ribbon.h"
#include "statusbar.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

std::string Cs8(const CString& s) { return s.ToUtf8(); }
CString Ws(const std::string& s) { return CString::FromUtf8(s); }

// Runs the event loop a bounded number of times instead of waiting until it is quiet.
void Pump()
{
    // Handling one event can post another, such as a layout and then a repaint, so one pass may
    // not be enough. The fixed count also keeps a repeating timer from holding the test here.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A command UI with no control behind it. It keeps the enable answer and drops check, radio and
// text, so asking about a command changes nothing on screen.
class SweepCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        // Tells DoUpdate that a handler has given its answer. Without it, DoUpdate would go on to
        // ask whether the command has a handler and overwrite what the update handler said.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
    // Starts as TRUE, so a command counts as enabled unless something calls Enable with FALSE.
    BOOL m_bEnabled = TRUE;
};

// As the ribbon shows the command: the update handler's answer, else whether anyone handles it.
BOOL IsEnabled(CFrameWnd* pFrame, UINT nID)
{
    SweepCmdUI cmd;
    cmd.m_nID = nID;
    // The TRUE asks for a command nobody handles to be disabled. This is how a command with
    // neither an update handler nor a command handler ends up FALSE here.
    cmd.DoUpdate(pFrame, TRUE);
    return cmd.m_bEnabled;
}

// The data manager started by its own InitInstance (its first question cancelled), the sample's
// data opened as a text source; shell opens stay in the test.
class TabrovaneComposition : public ::testing::Test {
protected:
    // The order matters: the Qt application comes before any window, and the module folder and the
    // shell handler are in place before InitInstance runs. A failed ASSERT here skips the test
    // body, but TearDown still runs, so TearDown has to cope with a half-started program.
    void SetUp() override
    {
        ui::EnsureApplication();
        SetModuleFolder(Ws(m_dir.path()));
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/sample.csv", m_dir / "sample.csv");
        // Records the file and reports success, so the program carries on as if the shell had
        // opened it. The lambda holds this fixture's address and must be removed before the
        // fixture goes.
        SetShellOpenHandler([this](const CString& strFile, const CString&) {
            m_opened.push_back(Cs8(strFile));
            return TRUE;
        });
        {
            // The script lives just for the start-up. Its scope ends before the sample opens, so
            // that each test can put up a script of its own.
            CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
            ASSERT_TRUE(m_app.InitInstance());
        }
        m_pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        ASSERT_NE(m_pFrame, nullptr);
        OpenSample();
    }
    // The sample's data as a text source in a new document.
    void OpenSample()
    {
        // The pending members must be filled before OnFileNew, which builds the new document from
        // them. Each call adds another document: a test that calls this again without closing the
        // first has two.
        m_app.m_bUsePending = 1;
        // Starts from a fresh structure, so nothing set for an earlier document carries over into
        // this one.
        m_app.m_pendingSource = stcZelDBSource();
        m_app.m_pendingSource.strDbPath = Ws(m_dir / "sample.csv");
        m_app.m_pendingSource.nSourceKind = ZELDB_TEXT;
        m_app.m_strPendingTable = u"sample";
        m_app.OnFileNew();
        Pump();
    }
    void TearDown() override
    {
        {
            // Closing may raise questions; this script takes them in silence, so that clean-up
            // neither waits for a user nor adds to the recorded steps.
            CUiScript quiet([](const CString&) {});
            m_app.CloseAllDocuments(FALSE);
            // The main window is already gone when the test itself ended the program through Exit,
            // or when start-up failed before making it.
            if (m_app.m_pMainWnd)
                m_app.m_pMainWnd->DestroyWindow();
            m_app.m_pMainWnd = nullptr;
            m_app.ExitInstance();
        }
        // Both settings outlive the fixture's members, so they are put back here: the handler
        // would otherwise keep a pointer to a destroyed fixture, and the next test would start
        // with this one's folder.
        SetShellOpenHandler(nullptr);
        SetModuleFolder(CString());
    }
    // Declared before the application so that it is destroyed after it: the folder is still there
    // while the application's own destructor runs.
    TempFolder m_dir;
    CTabrovaneApp m_app;
    CMainFrame* m_pFrame = nullptr;
    // What the scripts report while a test runs, the start-up's entries included. A test that
    // compares this list must clear it first.
    std::vector<std::string> m_steps;
    // Grows over the whole test and is not emptied between commands; the sweep finds a command's
    // own opens by comparing the list before and after.
    std::vector<std::string> m_opened;
};

// What the sweep sees of the data manager: the ribbon, the grid, the document, the windows,
// the status bar, the files of the test's folder and the shell's opens.
SweepState TabrovaneState(CMainFrame* pFrame, const std::string& dir, const std::vector<std::string>& opened)
{
    SweepState s;
    auto& v = s.values;
    // The address serves just as an identity within one run: two snapshots differ here when
    // another window has become active. The number itself means nothing.
    v["active frame"] = std::to_string(reinterpret_cast<std::uintptr_t>(pFrame->GetActiveFrame()));
    v["active view"] = ClassOf(pFrame->GetActiveView());
    if (const CWinApp* pApp = AfxGetApp())
        v["documents"] = std::to_string(SweepDocumentCount(*pApp));
    if (CFrameWnd* pActive = pFrame->GetActiveFrame())
        v["active title"] = "\"" + Cs8(pActive->GetWindowText()) + "\"";
    if (CRibbonBar* pRibbon = pFrame->GetRibbon()) {
        v["ribbon"] = pRibbon->IsMinimized() ? "minimized" : "expanded";
        v["file view"] = pRibbon->IsBackstageVisible() ? "shown" : "hidden";
        v["theme"] = Cs8(pRibbon->GetTheme());
    }
    // With no window open, or a view of another type, the cast gives null: the document then reads
    // "none" and the grid has no entry at all.
    auto* pView = dynamic_cast<CTabrovaneView*>(pFrame->GetActiveView());
    v["document"] = pView && pView->GetDocument() ? Cs8(pView->GetDocument()->GetTitle()) : "none";
    if (pView)
        v["grid"] = std::to_string(pView->GetGrid().GetRowCount()) + "x" + std::to_string(pView->GetGrid().GetColumnCount());
    if (CStatusBar* pBar = pFrame->GetStatusBar())
        v["status"] = "\"" + Cs8(pBar->GetPaneText(0)) + "\"";
    // Catches windows a command leaves open beside the frame. The title is the key, so two windows
    // with the same title make one entry.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != pFrame->GetWidget())
            v["window \"" + w->windowTitle().toStdString() + "\""] = "shown";
    SweepAddFiles(s, dir);
    // Takes a copy, so that opens recorded later do not change a snapshot already taken.
    s.opened = opened;
    return s;
}

// Every command of the ribbon (its panels, tab row and File view): the state it starts from
// ("the sample", or "the sample, ribbon minimized") and its exact effect.
const SweepRow kTabrovaneCommands[] = {
    {dm::ID_APP_EXIT_DM, "the sample", "", "Exit ends the program"},
    {dm::ID_SERVER_OPEN, "the sample", "", "starts the command server on its configured port; the server tests cover it"},
    {dm::ID_LPD_START, "the sample", "", "starts the LPD server on its configured port; the server tests cover it"},
    {dm::ID_LPD_RESTART, "the sample", "", "starts the LPD server on its configured port; the server tests cover it"},
    {dm::ID_CUSTOMIZE_POPUP, "the sample", "dialog 10 \"Dremvo Import Data\""},
    {dm::ID_NETWORK_POPUP, "the sample", "dialog 10 \"Dremvo Import Data\""},
    {dm::ID_DB_PREVIEW, "the sample", "dialog: Records Preview"},
    {dm::ID_DB_CUSTOM_SQL, "the sample", "dialog: Custom Query"},
    {dm::ID_DB_FILTER, "the sample", "dialog: Filter Condition"},
    {dm::ID_DB_SORT, "the sample", "dialog: Sort Condition"},
    {dm::ID_DB_INSERT, "the sample", "", "rebuilds the grid from all the source's data, which the sample already shows whole"},
    {dm::ID_DB_IMPORT, "the sample", "another window active; documents 1 -> 2"},
    {dm::ID_HELP_CONTENTS, "the sample", "", "opens the branding's help page; the test's installation has none"},
    {dm::ID_WEB_SAMPLES, "the sample", "opened product.htm"},
    {dm::ID_WEB_HOME, "the sample", "opened en"},
    {dm::ID_WEB_UPDATE, "the sample", "opened download.htm"},
    {dm::ID_WEB_FEEDBACK, "the sample", "opened mailto:support@corvane-software.com?subject=Feed Back&body="},
    {dm::ID_EXPORT_TEXT, "the sample", "file dialog: Save As"},
    {dm::ID_CHECKSHEET_IMPORT, "the sample", "dialog 10 \"Dremvo Import Data\""},
    {dm::ID_SERVER_STOP, "the sample", "disabled"},
    {dm::ID_RANDOM_OPTIONS, "the sample", "dialog 78 \"Options\""},
    {dm::ID_RANDOM_DATA, "the sample", "dialog 77 \"Lottery Data\""},
    {dm::ID_SPLIT_TEXT, "the sample", "dialog 64 \"Split Text\""},
    {dm::ID_EXPORT_EXCEL, "the sample", "file dialog: Save As"},
    {dm::ID_RIBBON_EXPAND, "the sample, ribbon minimized", "ribbon minimized -> expanded"},
    {dm::ID_RIBBON_MINIMIZE, "the sample", "ribbon expanded -> minimized"},
    {dm::ID_LPD_STOP, "the sample", "disabled"},
    {dm::ID_LPD_PAUSE, "the sample", "disabled"},
    {dm::ID_LPD_SETTING, "the sample", "disabled"},
    {dm::ID_LANGUAGE_AT_STARTUP, "the sample", "", "only clears the stored language for the next start, outside the test's folder"},
    {dm::ID_FILE_NEW_DB, "the sample", "dialog 9 \"Create or Open Database\""},
    {dm::ID_FILE_OPEN_SOURCE, "the sample", "dialog: Data Source Connection"},
    {dm::ID_APP_ABOUT_DM, "the sample", "dialog 8 \"About Data Center\""},
};

// Drives each listed command from a known start and compares the result, as one text, with its
// row. The text is either "disabled" or the dialogs met, joined with the differences between two
// snapshots.
TEST_F(TabrovaneComposition, EveryCommandHasExactlyTheEffectOfItsRow)
{
    ASSERT_NE(dynamic_cast<CTabrovaneView*>(m_pFrame->GetActiveView()), nullptr) << "the sample's data did not open";
    CRibbonBar* pRibbon = m_pFrame->GetRibbon();
    ASSERT_NE(pRibbon, nullptr);
    const std::map<UINT, std::string> commands = RibbonCommands(*pRibbon, m_pFrame->GetWidget());
    // Indexes the rows by command. The pointers stay good because the table is static; emplace
    // refuses a second row with the same id, which shows up as a failure.
    std::map<UINT, const SweepRow*> rows;
    for (const SweepRow& row : kTabrovaneCommands)
        EXPECT_TRUE(rows.emplace(row.nID, &row).second) << "two rows of " << row.nID;
    // Gathers the commands without a row into one message, so a single run names them all. A new
    // ribbon command therefore fails the test until it gets a row.
    std::string strUnlisted;
    for (const auto& [nID, strWhere] : commands)
        if (!rows.count(nID))
            strUnlisted += "\n  " + std::to_string(nID) + " (" + strWhere + ")";
    EXPECT_TRUE(strUnlisted.empty()) << "commands the table does not list:" << strUnlisted;

    for (const auto& [nID, strWhere] : commands) {
        // A command without a row has been reported above, and one with a skip text is left
        // unpressed for the reason its row gives.
        auto it = rows.find(nID);
        if (it == rows.end() || it->second->pszSkip)
            continue;
        const SweepRow& row = *it->second;
        SCOPED_TRACE(std::to_string(nID) + " (" + strWhere + ")");
        // Each row starts from the sample alone.
        if (SweepDocumentCount(m_app) != 1 || !dynamic_cast<CTabrovaneView*>(m_pFrame->GetActiveView())) {
            // An earlier command may have left other windows behind. Import, for example, goes
            // from one document to two; the next command then finds a count of 2, closes both and
            // opens the sample afresh.
            CUiScript quiet([](const CString&) {});
            m_app.CloseAllDocuments(FALSE);
            OpenSample();
        }
        const std::string strStart = row.pszStart;
        pRibbon->ShowBackstage(FALSE);
        // Sets the ribbon both ways, so a command that changed it does not affect the next.
        // Minimize leaves it minimized, and this line expands it again for a row that starts from
        // "the sample" alone.
        pRibbon->SetMinimized(strStart == "the sample, ribbon minimized");
        Pump();
        std::string strEffect;
        // A disabled command is not pressed, since a user could not press it either; the word
        // alone is its effect.
        if (!IsEnabled(m_pFrame, nID)) {
            strEffect = "disabled";
        } else {
            // Taken after the start state has settled, so that opening the sample or moving the
            // ribbon does not count as the command's effect.
            const SweepState before = TabrovaneState(m_pFrame, m_dir.path(), m_opened);
            const std::vector<std::string> steps = SweepSteps([&](std::vector<std::string>&) {
                SweepPress(m_pFrame->GetWidget(), nID, [&] { m_pFrame->SendMessage(WM_COMMAND, nID); });
                // Pumps while the steps are still being recorded, so that a dialog or change the
                // command merely posted is caught as well.
                Pump();
            });
            strEffect = SweepJoin(steps, SweepDifference(before, TabrovaneState(m_pFrame, m_dir.path(), m_opened), {},
                                                         m_dir.path()));
            // The screen as a full repaint draws it, no button left highlighted.
            const std::string strScreen = SweepScreenFaults(m_pFrame->GetWidget(), nullptr);
            // No row holds the word "screen", so a drawing fault makes the comparison fail even
            // when the command did what its row says.
            if (!strScreen.empty())
                strEffect += "; screen: " + strScreen;
        }
        EXPECT_EQ(strEffect, row.pszEffect) << "from " << row.pszStart;
    }
}

TEST_F(TabrovaneComposition, OnlyTheCommandsWithoutTheirStateShowDisabled)
{
    CRibbonBar* pRibbon = m_pFrame->GetRibbon();
    ASSERT_NE(pRibbon, nullptr);
    // No server runs and the ribbon is expanded; Pause, Restart and Setting have no handler.
    const std::set<UINT> expected = {dm::ID_SERVER_STOP, dm::ID_LPD_STOP,    dm::ID_LPD_PAUSE,
                                     dm::ID_LPD_RESTART, dm::ID_LPD_SETTING, dm::ID_RIBBON_EXPAND};
    std::set<UINT> disabled;
    for (const auto& [nID, strWhere] : RibbonCommands(*pRibbon, m_pFrame->GetWidget()))
        if (!IsEnabled(m_pFrame, nID))
            disabled.insert(nID);
    // Comparing whole sets catches both errors: a command that is wrongly grey and one that is
    // wrongly available. Expand belongs to the set because the ribbon is already expanded, which
    // is also why its row in the table starts from a minimized one.
    EXPECT_EQ(disabled, expected);
}

// Reads a written file back through the library, as a print job would take it.
std::vector<std::string> NamesIn(const std::string& path, int nKind)
{
    // Uses a source of its own, separate from the document's, so the names come from the file on
    // disk and not from records already in memory.
    CLNVDPSource source;
    stcZelDBSource src;
    src.strDbPath = Ws(path);
    src.nSourceKind = nKind;
    source.SetDataBase(src, CString());
    std::vector<std::string> names;
    // A failure comes back as a single entry with the library's message. It cannot match the
    // expected names, so the comparison fails and prints the cause.
    if (!source.Connect(true) || !source.GetAllData(0, -1))
        return {"cannot read: " + Cs8(source.GetLastError())};
    for (int r = 0; r < source.GetRecordCount(); ++r)
        names.push_back(Cs8(source.GetItemRecord(r, CString(u"Name"))));
    return names;
}

TEST_F(TabrovaneComposition, ExportWritesTheRecordsAsShownToTheNamedFile)
{
    auto* pView = dynamic_cast<CTabrovaneView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pView, nullptr);
    // The records as the grid shows them: filtered and sorted.
    CLNVDPSource& source = dynamic_cast<CTabrovaneDoc*>(pView->GetDocument())->GetSource();
    // The cast makes the comparison numeric. Compared as text, "90" would count as greater than
    // "200".
    ASSERT_TRUE(source.SetSQLWhere(u"CAST(\"Amount\" AS REAL) > 200"));
    ASSERT_TRUE(source.SetSQLOrder(u"\"City\" DESC"));
    // The order follows the city, descending, and not the name, so an export that dropped the sort
    // would fail as surely as one that dropped the filter.
    const std::vector<std::string> shown = {"Farid Haddad", "Hiro Tanaka", "Chloe Martin", "Jonas Weber"};
    struct Case {
        UINT nCommand;
        const char* typed;    // the name the user types, in the test's folder
        const char* written;  // the file that holds the records then
        int nKind;
    };
    // A name typed without an extension gets the one of its format: "records" becomes records.txt
    // and "book" becomes book.xlsx. A typed extension stays, as in records.csv.
    const Case cases[] = {
        {dm::ID_EXPORT_TEXT, "records", "records.txt", ZELDB_TEXT},
        {dm::ID_EXPORT_TEXT, "records.csv", "records.csv", ZELDB_TEXT},
        {dm::ID_EXPORT_EXCEL, "book", "book.xlsx", ZELDB_EXCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Whatever the script has no answer for is a failure, so a stray message box cannot go
        // unnoticed.
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Cs8(s); });
        // The answer is queued before the command is sent, because the file dialog opens and
        // closes inside SendMessage.
        script.AnswerFileDialog(Ws(m_dir / c.typed));
        m_pFrame->SendMessage(WM_COMMAND, c.nCommand);
        // Nothing left over proves that the file dialog really opened and used up the answer.
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(NamesIn(m_dir / c.written, c.nKind), shown);
        // The status bar tells the end of the export.
        const CStatusBar* pBar = m_pFrame->GetStatusBar();
        // Fatal, because the next check reads through the pointer. The count it expects, 4, is the
        // number of names in the list above.
        ASSERT_NE(pBar, nullptr);
        EXPECT_EQ(Cs8(pBar->GetPaneText(pBar->CommandToIndex(ID_SEPARATOR))),
                  "4 records exported to " + (m_dir / c.written) + ".");
    }
    // A format the library does not write is refused with its message, and no file is left.
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Cs8(s); });
        script.AnswerFileDialog(Ws(m_dir / "old.xls"));
        script.AnswerMessageBox(IDOK);
        m_pFrame->SendMessage(WM_COMMAND, dm::ID_EXPORT_EXCEL);
        // Fatal, because the next line reads the first message. Exactly one also means that the
        // refusal is not told twice.
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_NE(Cs8(script.m_messages[0]).find("old.xls"), std::string::npos) << Cs8(script.m_messages[0]);
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "old.xls"));
    // Cancel writes nothing.
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Cs8(s); });
        script.AnswerFileDialog(CString());
        m_pFrame->SendMessage(WM_COMMAND, dm::ID_EXPORT_TEXT);
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "records.tsv"));
}

TEST_F(TabrovaneComposition, ExitFromTheFileBackstageClosesTheProgramWithItsData)
{
    CRibbonBar* pRibbon = m_pFrame->GetRibbon();
    ASSERT_NE(pRibbon, nullptr);
    // The backstage must be open before the search, which accepts just a visible button with the
    // Exit command.
    pRibbon->ShowBackstage(TRUE);
    Pump();
    QToolButton* pExit = nullptr;
    for (QToolButton* b : m_pFrame->GetWidget()->findChildren<QToolButton*>())
        if (b->defaultAction() && b->defaultAction()->data().toUInt() == dm::ID_APP_EXIT_DM && b->isVisible())
            pExit = b;
    ASSERT_NE(pExit, nullptr);
    // The click runs Exit, which takes the frame and its ribbon away; nothing of theirs is
    // touched afterwards (the sanitizer watches).
    CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
    // The click is handled before mouseClick returns, so from here on the button pointer must not
    // be used.
    QTest::mouseClick(pExit, Qt::LeftButton);
    Pump();
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    // The frame went with the program. TearDown works from the application's main window pointer,
    // which is null by now, and so does not destroy the window again.
    m_pFrame = nullptr;
}

TEST_F(TabrovaneComposition, InANarrowWindowTheFoldedNetworkGroupStillOpensTheServer)
{
    // Narrow enough to fold the Network group into a single button with a menu; the layout needs
    // the pump before the search.
    m_pFrame->MoveWindow(0, 0, 800, 600);
    Pump();
    QToolButton* pFolded = nullptr;
    for (QToolButton* b : m_pFrame->GetWidget()->findChildren<QToolButton*>())
        if (b->objectName() == QStringLiteral("collapsed_panel") && b->text() == QStringLiteral("Network") && b->isVisible())
            pFolded = b;
    ASSERT_NE(pFolded, nullptr) << "the Network group did not fold at 800 pixels";
    QAction* pOpen = nullptr;
    // The command sits one level down: the folded button's menu holds submenus, and the search
    // looks at the items inside those.
    for (QAction* a : pFolded->menu()->actions())
        if (a->menu())
            for (QAction* item : a->menu()->actions())
                if (item->data().toUInt() == dm::ID_SERVER_OPEN)
                    pOpen = item;
    ASSERT_NE(pOpen, nullptr) << "Open Server... is not in the folded group's menu";
    // Brings the actions' enabled state up to date by hand rather than relying on idle time. It
    // matters below, since triggering a disabled action does nothing.
    m_pFrame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(pOpen->isEnabled());
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Cs8(s); });
    std::string shown;
    // Notes the title and cancels, so no server is started. If no dialog opens, the text stays
    // empty and the comparison below fails.
    script.RunDialog([&](CDialog& d) {
        shown = Cs8(d.GetWindowText());
        d.EndDialog(IDCANCEL);
    });
    pOpen->trigger();
    EXPECT_EQ(shown, "Quorvantis Server");  // the server port dialog
}

// Exit and Close All with two data windows, each document named after a file of its own: every
// modified one is asked, the active one first; Yes saves it, No never saves, Cancel keeps all.
class TabrovaneCloseQuestions : public TabrovaneComposition,
                                public ::testing::WithParamInterface<std::pair<UINT, CloseQuestionsCase>> {};

TEST_P(TabrovaneCloseQuestions, ExitAndCloseAllAskForEveryModifiedDocument)
{
    const auto& [nCommand, c] = GetParam();
    // Drops what the start-up recorded, so that the later check for an empty list speaks of this
    // test alone.
    m_steps.clear();
    CDocument* pOther = m_pFrame->GetActiveDocument();
    // Opens a second document, which becomes the active one; the document from SetUp is now the
    // other.
    OpenSample();
    CDocument* pActive = m_pFrame->GetActiveDocument();
    ASSERT_TRUE(pActive && pOther && pActive != pOther);
    // Neither file exists yet, so finding one afterwards proves that its document was saved.
    const std::string active = m_dir / "active.doc", other = m_dir / "other.doc";
    pActive->SetPathName(Ws(active));
    pOther->SetPathName(Ws(other));
    pActive->SetModifiedFlag(c.bActiveModified);
    pOther->SetModifiedFlag(c.bOtherModified);
    std::vector<std::string> asked;
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        // Queues exactly as many answers as questions are expected, all the same. One question too
        // few leaves an answer pending; one too many finds none and lands in the steps, which must
        // stay empty.
        for (size_t i = 0; i < c.asked.size(); ++i)
            script.AnswerMessageBox(c.nAnswer);
        m_pFrame->SendMessage(WM_COMMAND, nCommand);
        Pump();
        // Tells the questions apart by the file name in their text and keeps their order, so
        // asking about the other document first fails too.
        for (const CString& strText : script.m_messages)
            asked.push_back(Cs8(strText).find("active.doc") != std::string::npos ? "active" : "other");
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(m_steps, std::vector<std::string>{});
    std::vector<std::string> saved;
    if (std::filesystem::exists(active))
        saved.push_back("active");
    if (std::filesystem::exists(other))
        saved.push_back("other");
    EXPECT_EQ(saved, c.saved);
    // Exit succeeds by taking the main window away, while Close All leaves the frame standing
    // without child windows. The frame is therefore read just in the second branch.
    if (nCommand == dm::ID_APP_EXIT_DM)
        EXPECT_EQ(m_app.m_pMainWnd == nullptr, c.bClosed);
    else
        EXPECT_EQ(m_pFrame->GetChildFrames().empty(), c.bClosed);
    // The documents exist only if closing was called off, so their pointers are read in that case
    // alone. Both must still carry the modified state they began with.
    if (!c.bClosed) {
        EXPECT_EQ(pActive->IsModified() != FALSE, c.bActiveModified);
        EXPECT_EQ(pOther->IsModified() != FALSE, c.bOtherModified);
    }
}

// Pairs both commands with the whole list of cases, so Exit and Close All are held to the same
// questions, answers and saved files.
std::vector<std::pair<UINT, CloseQuestionsCase>> TabrovaneCloseCases()
{
    std::vector<std::pair<UINT, CloseQuestionsCase>> cases;
    for (const UINT nCommand : {UINT(dm::ID_APP_EXIT_DM), UINT(dm::ID_CLOSE_ALL)})
        for (const CloseQuestionsCase& c : CloseQuestionsCases())
            cases.emplace_back(nCommand, c);
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Table, TabrovaneCloseQuestions, ::testing::ValuesIn(TabrovaneCloseCases()));

TEST_F(TabrovaneComposition, AfterTheLastWindowThePanesShowNoSource)
{
    // Joins the table pane's title, the listed tables and the SQL text into one line, read anew at
    // each call. With nothing listed and no SQL, "All tables" gives "All tables | | ".
    const auto panes = [this] {
        std::string out = Cs8(m_pFrame->GetTablePane()->GetWindowText()) + " |";
        CListCtrl* pList = m_pFrame->GetTableList();
        for (int i = 0; pList && i < pList->GetItemCount(); ++i)
            out += " " + Cs8(pList->GetItemText(i, 0));
        return out + " | " + Cs8(m_pFrame->GetSqlEdit()->GetWindowText());
    };
    EXPECT_EQ(panes(), "[sample.csv]Table List | sample | SELECT * FROM \"sample\"");
    ASSERT_NE(m_pFrame->MDIGetActive(), nullptr);
    // Closes the one data window, not the program, so the frame and its panes remain to be read
    // afterwards.
    m_pFrame->MDIGetActive()->SendMessage(WM_CLOSE);
    Pump();
    ASSERT_TRUE(m_pFrame->GetChildFrames().empty());
    EXPECT_EQ(panes(), "All tables | | ");
}

TEST_F(TabrovaneComposition, HelpOfADialogOpensItsTopicFromTheProgramsMap)
{
    std::filesystem::create_directories(m_dir / "Document");
    // Maps dialog 8, the number of the About box, to its page. The files must be in place before
    // the dialog asks for help.
    WriteText(m_dir / "Document/DatabaseConfig.xml",
              "<Help><FileName>Help.chm</FileName><Dialog><Map><ID>8</ID><Link>about.htm</Link></Map></Dialog></Help>");
    WriteText(m_dir / "Document/about.htm", "<p>About</p>");
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([](CDialog& d) {
            // The key goes to the dialog while it is open. Ending the dialog afterwards lets the
            // command below return.
            QTest::keyClick(d.GetWidget(), Qt::Key_F1);
            d.EndDialog(IDCANCEL);
        });
        m_pFrame->SendMessage(WM_COMMAND, dm::ID_APP_ABOUT_DM);  // the About box, dialog 8
        EXPECT_EQ(script.Pending(), 0u);
    }
    // Fatal, because the next line reads the first entry. Exactly one also shows that start-up
    // opened nothing through the shell.
    ASSERT_EQ(m_opened.size(), 1u);
    // Compares the file name alone, since the folder in front of it is a temporary one.
    EXPECT_EQ(std::filesystem::path(m_opened[0]).filename(), "about.htm");
}

}  // namespace
