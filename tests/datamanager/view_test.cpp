// The record view over SQLite sources made by the test, inside the program's main frame.
#include "commctrl.h"
#include "controls.h"
#include "dmresource.h"
#include "dockpane.h"
#include "languagedlg.h"
#include "mainfrm.h"
#include "tabrovaneapp.h"
#include "tabrovanedoc.h"
#include "tabrovaneview.h"
#include "registry.h"
#include "shellopen.h"
#include "uiscript.h"
#include "wnd_p.h"

#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds small SQLite databases and checks what the record view, its grid and the main frame make
// of them. The fixture composes the application by hand: document template, then frame, then main
// window. Open() fills the application's pending source, which OnFileNew() consumes to create the
// document, and returns the view that became active. The tests then act through the routes a user
// takes (header signal, WM_COMMAND, SQL edit) and read back cell texts, sort marks and pane
// titles. Events have to be pumped after a window changes, since layout is only settled then. The
// tests at the end cover the version line, web targets and the language choice, which need less of
// the program or start it differently.
class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
// Registered during static initialisation, so it is in place before the tests run. GoogleTest owns
// the object from here on, so nothing deletes it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

// Runs at least one pass even for 0 ms, because the condition stands at the end. It keeps polling
// until the time is up instead of stopping at the first empty queue, so timers falling due in
// between are handled too.
void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

// Runs the statements on a new database file.
void MakeDatabase(const std::string& path, const std::vector<std::string>& statements)
{
    sqlite3* db = nullptr;
    // A fatal assertion leaves only this helper, not the calling test, which goes on and opens the
    // path anyway.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements) {
        char* error = nullptr;
        // Not fatal, so the remaining statements still run and the handle below is closed. The
        // message pointer stays null on success, hence the guard; sqlite3_free accepts null.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

// The application, its main frame and the record document template, as the program makes them.
class RecordView : public testing::Test {
protected:
    void SetUp() override
    {
        m_app.AddDocTemplate(new CMultiDocTemplate(dm::IDR_TABROTYPE, RUNTIME_CLASS(CTabrovaneDoc),
                                                   RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CTabrovaneView)));
        m_pFrame = new CMainFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(dm::IDR_MAINFRAME));
        // InitInstance is not run here, so the application learns its main window from this line.
        // TearDown goes by the same member.
        m_app.m_pMainWnd = m_pFrame;
        // The fixed size gives the grid real geometry: the tests on visible rows, column widths
        // and scroll bars depend on it. 400 rows must not fit in this height, and 5 fields must
        // fit in this width.
        m_pFrame->MoveWindow(0, 0, 1000, 700);
        m_pFrame->ShowWindow(SW_SHOW);
        Pump(20);
    }
    void TearDown() override
    {
        if (m_app.m_pMainWnd)
            m_pFrame->SendMessage(WM_CLOSE);
    }

    // A new document on the table of the database, as the pending source opens it.
    CTabrovaneView* Open(const std::string& db, const char16_t* pszTable)
    {
        m_app.m_bUsePending = 1;
        // Starts from a fresh source so that no field of a former opening survives; some tests
        // call Open several times on one application.
        m_app.m_pendingSource = stcZelDBSource();
        m_app.m_pendingSource.strDbPath = CString::FromUtf8(db);
        m_app.m_pendingSource.nSourceKind = ZELDB_DATABASE;
        m_app.m_strPendingTable = pszTable;
        m_app.OnFileNew();
        // OnFileNew has to take the pending source and clear the flag, or a later plain New would
        // open this table again.
        EXPECT_EQ(m_app.m_bUsePending, 0);
        // Null when the active view is of another class or there is none, so callers assert on the
        // result before using it.
        auto* pView = dynamic_cast<CTabrovaneView*>(m_pFrame->GetActiveView());
        // The child frame filling the frame's client area, as a user would have it.
        if (CMDIChildWnd* pChild = m_pFrame->MDIGetActive())
            pChild->ShowWindow(SW_SHOWMAXIMIZED);
        // Maximizing resizes the grid; the events that lay it out are handled here, before the
        // caller measures anything.
        Pump(50);
        return pView;
    }

    // Gives each row as "name|type", for example "v|View". A frame without a list gives an empty
    // vector, not a crash.
    std::vector<std::string> ListedTables() const
    {
        std::vector<std::string> names;
        CListCtrl* pList = m_pFrame->GetTableList();
        for (int i = 0; pList && i < pList->GetItemCount(); ++i)
            names.push_back((pList->GetItemText(i, 0) + u"|" + pList->GetItemText(i, 1)).ToUtf8());
        return names;
    }

    std::string Header(CTabrovaneView* pView, int nCol) const
    {
        // Asks the Qt model behind the table widget, so the test compares what the header really
        // displays.
        return pView->GetGrid().GetView()->model()->headerData(nCol, Qt::Horizontal).toString().toStdString();
    }

    // Declared first and therefore destroyed last: the databases' folder outlives the application,
    // which may still have them open.
    TempFolder m_folder;
    CTabrovaneApp m_app;
    CMainFrame* m_pFrame = nullptr;
};

TEST_F(RecordView, AMillionRowsAskOnlyForTheVisibleCells)
{
    const std::string db = m_folder / "big.db";
    // The recursive query counts from 1 to 1000000 inside SQLite, so one statement fills the
    // table.
    MakeDatabase(db, {"CREATE TABLE big (n INTEGER, name TEXT)",
                      "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000000) "
                      "INSERT INTO big SELECT i, 'name ' || i FROM c"});
    CTabrovaneView* pView = Open(db, u"big");
    ASSERT_NE(pView, nullptr);
    CGridCtrl& grid = pView->GetGrid();
    EXPECT_EQ(grid.GetRowCount(), 1000000);
    // Two fields plus the index column in front, so field n of the table stands in column n + 1.
    ASSERT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(Header(pView, 0), "Index");
    EXPECT_EQ(Header(pView, 2), "name");
    QTableView* pTable = grid.GetView();
    ASSERT_TRUE(pTable->isVisible());
    ASSERT_GT(pTable->viewport()->height(), 50);
    // repaint() paints before it returns, unlike update(), so the count read next already includes
    // this painting.
    pTable->viewport()->repaint();
    // The limit grows with the screen, not with the table: with 25 visible rows it is 20 * 3 * 25
    // = 1500 asks, against 3000000 cells. The max() keeps it above zero if no row counts as
    // visible.
    const long long nAsked = pView->GetCellRequestCount();
    EXPECT_GT(nAsked, 0);
    // A screenful of rows, a few asks per cell.
    EXPECT_LT(nAsked, 20LL * grid.GetColumnCount() * std::max(grid.GetVisibleRowCount(), 1));
    // Scrolling to the end asks for the cells shown there only.
    grid.EnsureVisible(999999, 1);
    pTable->viewport()->repaint();
    EXPECT_LT(pView->GetCellRequestCount() - nAsked, 20LL * grid.GetColumnCount() * std::max(grid.GetVisibleRowCount(), 1));
    // Rows count from 0 but the index column shows them from 1, so row 999999 reads "1000000".
    EXPECT_EQ(pView->GetCellText(999999, 0).ToUtf8(), "1000000");
    EXPECT_EQ(pView->GetCellText(999999, 2).ToUtf8(), "name 1000000");
    // Rows past the records show nothing.
    EXPECT_EQ(pView->GetCellText(1000000, 1).ToUtf8(), "");
    // The arguments are column, then row, the reverse of GetCellText: this grid has no column 4.
    // In column 1, row 3 has the band colour and row 4 the default one.
    EXPECT_EQ(pView->GetCellBackground(0, 4), CTabrovaneView::kIndexColour);
    EXPECT_EQ(pView->GetCellBackground(1, 3), CTabrovaneView::kBandColour);
    EXPECT_EQ(pView->GetCellBackground(1, 4), CLR_DEFAULT);
}

TEST_F(RecordView, ColumnsFillTheGridWithoutAHorizontalScrollBar)
{
    // A few rows, and more rows than fit (the vertical bar takes its width too); a few
    // fields, and more than fit at their least width, which then scroll.
    struct Case {
        int nRows;
        int nFields;
        bool bScrolls;
    };
    const Case cases[] = {{3, 5, false}, {400, 5, false}, {400, 1, false}, {3, 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nRows << " rows, " << c.nFields << " fields");
        std::string columns, values;
        for (int f = 0; f < c.nFields; ++f) {
            columns += (f ? ", f" : "f") + std::to_string(f);
            values += f ? ", 'v'" : "'v'";
        }
        // Each case gets its own file, such as fit400x5.db; CREATE TABLE t would fail on one that
        // already has the table.
        const std::string db = m_folder / ("fit" + std::to_string(c.nRows) + "x" + std::to_string(c.nFields) + ".db");
        MakeDatabase(db, {"CREATE TABLE t (" + columns + ")",
                          "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
                              std::to_string(c.nRows) + ") INSERT INTO t SELECT " + values + " FROM c"});
        CTabrovaneView* pView = Open(db, u"t");
        ASSERT_NE(pView, nullptr);
        Pump(50);
        QTableView* pTable = pView->GetGrid().GetView();
        int nWidths = 0;
        for (int col = 0; col < pView->GetGrid().GetColumnCount(); ++col)
            nWidths += pTable->columnWidth(col);
        if (c.bScrolls) {
            EXPECT_GT(pTable->horizontalScrollBar()->maximum(), 0);
        } else {
            EXPECT_EQ(pTable->horizontalScrollBar()->maximum(), 0);
            // An exact match, so no pixel may be lost in rounding: 1000 pixels over six columns
            // are 166 each, and the 4 left over must go to some column.
            EXPECT_EQ(nWidths, pTable->viewport()->width());
        }
        EXPECT_EQ(pTable->verticalScrollBar()->isVisible(), c.nRows == 400);
    }
}

TEST_F(RecordView, HeaderClicksSortAscendingDescendingAscending)
{
    const std::string db = m_folder / "sort.db";
    MakeDatabase(db, {"CREATE TABLE t (n INTEGER, word TEXT)", "INSERT INTO t VALUES (2, 'b'), (3, 'a'), (1, 'c')"});
    CTabrovaneView* pView = Open(db, u"t");
    ASSERT_NE(pView, nullptr);
    CGridCtrl& grid = pView->GetGrid();
    struct Click {
        int nCol;
        const char* firstValue;
        int nMarkCol;
        BOOL bAscending;
    };
    // The clicks build on each other, so their order matters. The first value is read from column
    // n whichever column sorts: ascending by word puts 'a' first, whose n is 3, and descending
    // puts 'c' first, whose n is 1.
    const Click clicks[] = {
        {1, "1", 1, TRUE}, {1, "3", 1, FALSE}, {1, "1", 1, TRUE},
        // The index column sorts nothing and keeps the mark.
        {0, "1", 1, TRUE},
        // Another column starts ascending.
        {2, "3", 2, TRUE}, {2, "1", 2, FALSE},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(testing::Message() << "column " << c.nCol);
        // Through the header, as a mouse click reaches the grid.
        emit grid.GetView()->horizontalHeader()->sectionClicked(c.nCol);
        EXPECT_EQ(pView->GetCellText(0, 1).ToUtf8(), c.firstValue);
        EXPECT_EQ(grid.GetSortColumn(), c.nMarkCol);
        EXPECT_EQ(grid.GetSortAscending(), c.bAscending);
    }
}

TEST_F(RecordView, TheTableListShowsThePrintLogAloneOrEveryTableWithItsType)
{
    struct Case {
        const char* name;
        std::vector<std::string> statements;
        const char16_t* table;
        std::vector<std::string> listed;
    };
    // The name of a case is also its file name and so part of the expected pane title. In the
    // first case the list holds the print log alone although table a is the one opened.
    const std::vector<Case> cases = {
        {"print log",
         {"CREATE TABLE a (x)", "CREATE TABLE WenselPrintLog (x)", "CREATE TABLE b (x)"},
         u"a",
         {"WenselPrintLog|Table"}},
        {"tables and a view",
         {"CREATE TABLE a (x)", "CREATE TABLE b (x)", "CREATE VIEW v AS SELECT x FROM a"},
         u"b",
         {"a|Table", "b|Table", "v|View"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string db = m_folder / (std::string(c.name) + ".db");
        MakeDatabase(db, c.statements);
        ASSERT_NE(Open(db, c.table), nullptr);
        EXPECT_EQ(ListedTables(), c.listed);
        EXPECT_EQ(m_pFrame->GetTablePane()->GetWindowText().ToUtf8(), "[" + std::string(c.name) + ".db]Table List");
        // The pending source follows the active document.
        EXPECT_EQ(m_app.m_pendingSource.strDbPath.ToUtf8(), db);
    }
}

TEST_F(RecordView, CustomSQLAppliesOrTheFormerTextComesBack)
{
    const std::string db = m_folder / "sql.db";
    MakeDatabase(db, {"CREATE TABLE t (n INTEGER)", "INSERT INTO t VALUES (1), (2), (3)"});
    CTabrovaneView* pView = Open(db, u"t");
    ASSERT_NE(pView, nullptr);
    CEdit* pEdit = m_pFrame->GetSqlEdit();
    ASSERT_NE(pEdit, nullptr);
    const CString strBefore = pEdit->GetWindowText();
    // With an empty text here, the comparison after the failed query would prove nothing.
    EXPECT_FALSE(strBefore.IsEmpty());
    pEdit->SetWindowText(u"this is no query");
    pView->ApplyCustomSQL();
    EXPECT_EQ(pEdit->GetWindowText(), strBefore);
    // The rejected text must leave the records alone too, not only the edit box.
    EXPECT_EQ(pView->GetGrid().GetRowCount(), 3);
    pEdit->SetWindowText(u"SELECT n FROM t WHERE n > 1");
    pView->ApplyCustomSQL();
    EXPECT_EQ(pView->GetGrid().GetRowCount(), 2);
}

TEST_F(RecordView, ASourceWithoutFieldsShowsNoData)
{
    // A file opened through the template reads nothing into the document.
    const std::string file = m_folder / "dropped.mdb";
    WriteText(file, "not read");
    CDocument* pDoc = m_app.OpenDocumentFile(CString::FromUtf8(file));
    ASSERT_NE(pDoc, nullptr);
    auto* pView = dynamic_cast<CTabrovaneView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetGrid().GetColumnCount(), 1);
    EXPECT_EQ(Header(pView, 0), "NO data can be find.");
    EXPECT_EQ(pView->GetGrid().GetRowCount(), 0);
    // Header clicks on it change nothing.
    pView->OnHeaderClick(0);
    // -1 stands for no sorted column.
    EXPECT_EQ(pView->GetGrid().GetSortColumn(), -1);
}

// The state a command's item shows, asked through the frame's command route.
CCmdUI Update(CMainFrame& frame, UINT nID)
{
    CCmdUI ui;
    ui.m_nID = nID;
    // TRUE disables an item that no handler answers; the check on ID_LPD_PAUSE relies on it.
    ui.DoUpdate(&frame, TRUE);
    return ui;
}

TEST_F(RecordView, ThemeMarkAndRibbonSizeFollowTheLastCommand)
{
    struct Step {
        UINT nCommand;
        int nBeautifulCheck;
        int nSilverCheck;
        BOOL bExpandEnabled;
        BOOL bMinimizeEnabled;
    };
    // The steps run on one frame and add up: the silver theme stays checked through the minimize
    // command, and the ribbon stays minimized through the theme change. Command 0 sends nothing
    // and reads the starting state.
    const Step steps[] = {
        {0, 1, 0, FALSE, TRUE},
        {dm::ID_THEME_SILVER, 0, 1, FALSE, TRUE},
        {dm::ID_RIBBON_MINIMIZE, 0, 1, TRUE, FALSE},
        {dm::ID_THEME_BEAUTIFUL, 1, 0, TRUE, FALSE},
        {dm::ID_RIBBON_EXPAND, 1, 0, FALSE, TRUE},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.nCommand);
        if (step.nCommand)
            m_pFrame->SendMessage(WM_COMMAND, step.nCommand);
        EXPECT_EQ(Update(*m_pFrame, dm::ID_THEME_BEAUTIFUL).m_nCheck, step.nBeautifulCheck);
        EXPECT_EQ(Update(*m_pFrame, dm::ID_THEME_SILVER).m_nCheck, step.nSilverCheck);
        EXPECT_EQ(Update(*m_pFrame, dm::ID_RIBBON_EXPAND).m_bEnabled, step.bExpandEnabled);
        EXPECT_EQ(Update(*m_pFrame, dm::ID_RIBBON_MINIMIZE).m_bEnabled, step.bMinimizeEnabled);
    }
    // Without servers: start enabled, stop disabled; LPD commands without a handler disabled.
    EXPECT_TRUE(Update(*m_pFrame, dm::ID_LPD_START).m_bEnabled);
    EXPECT_FALSE(Update(*m_pFrame, dm::ID_LPD_STOP).m_bEnabled);
    EXPECT_FALSE(Update(*m_pFrame, dm::ID_LPD_PAUSE).m_bEnabled);
    EXPECT_TRUE(Update(*m_pFrame, dm::ID_SERVER_OPEN).m_bEnabled);
    EXPECT_FALSE(Update(*m_pFrame, dm::ID_SERVER_STOP).m_bEnabled);
}

TEST(AboutVersion, BuildDateFromTheFileVersion)
{
    // In these cases the last two numbers, written together, read as year, month and day: 160 and
    // 728 give 16 07 28, 191 and 231 give 19 12 31. The first digit of the month thus ends the
    // third number.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"12.6.160.728", "Version 12.6 | Build 07/28/2016"},
        {u"12, 6, 160, 728", "Version 12.6 | Build 07/28/2016"},
        {u"3.1.191.231", "Version 3.1 | Build 12/31/2019"},
        {u"", "None VerSion Supprot"},
    };
    for (const auto& [version, text] : cases)
        EXPECT_EQ(FormatAboutVersion(version).ToUtf8(), text);
    // Ties the test to the program's own version; a new version changes this line and the About
    // box test.
    EXPECT_EQ(FormatAboutVersion(GetProgramVersion()).ToUtf8(), "Version 12.6 | Build 07/28/2016");
}

TEST(WebTargets, OnlyWebPagesAndMailOpen)
{
    // The scheme decides, in either letter case: http, https and mailto pass, while paths, other
    // schemes and an empty target do not.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"http://example.org/help", true}, {u"HTTPS://example.org", true}, {u"mailto:a@b.c?subject=x", true},
        {u"file:///etc/passwd", false},     {u"/bin/sh", false},            {u"javascript:alert(1)", false},
        {u"", false},
    };
    for (const auto& [target, bOpens] : cases)
        EXPECT_EQ(IsWebTarget(target), bOpens) << CString(target).ToUtf8();
}

// Answers the modal steps of one test; a step nobody expected fails it.
class DmTestScript : public CUiScript {
public:
    DmTestScript() : CUiScript([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); }) {}
    // Checked where the script's scope ends, so a script in an inner block must be used up before
    // the next block starts.
    ~DmTestScript() { EXPECT_EQ(Pending(), 0u) << "answers left over"; }
};

TEST_F(RecordView, AboutBoxShowsTheBuildsVersionLine)
{
    DmTestScript script;
    std::string shown;
    // Queued before the command is sent, because the dialog runs modally inside SendMessage and is
    // answered from there.
    script.RunDialog([&](CDialog& d) {
        shown = d.GetDlgItemText(1027).ToUtf8();
        d.EndDialog(IDOK);
    });
    m_pFrame->SendMessage(WM_COMMAND, dm::ID_APP_ABOUT_DM);
    EXPECT_EQ(shown, "Version 12.6 | Build 07/28/2016");
}

TEST_F(RecordView, WebCommandsOpenOnlyWebPagesAndMail)
{
    std::vector<std::string> opened;
    // The handler refers to the local vector, so it is taken out again at the end of the test. The
    // loop uses only non-fatal checks, which lets it always get that far.
    SetShellOpenHandler([&](const CString& strFile, const CString&) {
        opened.push_back(strFile.ToUtf8());
        return TRUE;
    });
    struct Case {
        UINT nCommand;
        // A pointer to member, so each row names the one agency entry it fills.
        CString CAgencyInfo::*pEntry;
        const char16_t* pszEntry;
        const char* pszOpened;  // null: nothing is opened
    };
    const Case cases[] = {
        {dm::ID_WEB_HOME, &CAgencyInfo::m_strHomePage, u"https://example.org/home", "https://example.org/home"},
        {dm::ID_WEB_SAMPLES, &CAgencyInfo::m_strSample, u"http://example.org/samples", "http://example.org/samples"},
        {dm::ID_WEB_FEEDBACK, &CAgencyInfo::m_strSupportEMail, u"help@example.org",
         "mailto:help@example.org?subject=Feed Back&body="},
        {dm::ID_WEB_UPDATE, &CAgencyInfo::m_strDownload, u"/usr/bin/xterm", nullptr},
        {dm::ID_WEB_UPDATE, &CAgencyInfo::m_strDownload, u"javascript:alert(1)", nullptr},
        {dm::ID_HELP_CONTENTS, &CAgencyInfo::m_strHelpPage, u"/opt/Tabrovane/Help.chm", nullptr},
        {dm::ID_HELP_CONTENTS, &CAgencyInfo::m_strHelpPage, u"https://example.org/help", "https://example.org/help"},
    };
    for (const Case& c : cases) {
        opened.clear();
        // Clears the entries of the row before, so only this row's address can be opened.
        m_app.m_agency = CAgencyInfo();
        m_app.m_agency.*c.pEntry = c.pszEntry;
        m_pFrame->SendMessage(WM_COMMAND, c.nCommand);
        // A null expectation becomes an empty list: the handler must not be called at all, which
        // is stricter than opening something else.
        const std::vector<std::string> want = c.pszOpened ? std::vector<std::string>{c.pszOpened} : std::vector<std::string>{};
        EXPECT_EQ(opened, want) << CString(c.pszEntry).ToUtf8();
    }
    SetShellOpenHandler(nullptr);
}

// The application as the program starts it, with its language step open to the test.
class LanguageApp : public CTabrovaneApp {
public:
    using CTabrovaneApp::LoadLanguage;
};

TEST(TabrovaneLanguage, AskedWhileNoneIsStoredUnderTheFamilyProfile)
{
    TempFolder folder;
    const CString strOldRoot = GetSettingsRoot();
    // The stored choice goes to the temporary folder instead of the user's settings. The
    // application lives in the inner block, so it is gone before the old root returns.
    SetSettingsRoot(CString::FromUtf8(folder.path()));
    {
        LanguageApp app;
        const CString strOwnProfile = GetProfileAppName();
        // First start: English preselected, German chosen and stored where both programs read it.
        {
            DmTestScript script;
            script.RunDialog([](CDialog& d) {
                auto& dlg = static_cast<CLanguageDlg&>(d);
                EXPECT_EQ(dlg.m_wndList.GetCurSel(), 0);
                // Entry 9 of the list must come back as language 1031, both from LoadLanguage and
                // from the stored setting.
                dlg.m_wndList.SetCurSel(9);
                dlg.OnOK();
            });
            EXPECT_EQ(app.LoadLanguage(), 1031);
        }
        EXPECT_TRUE(std::filesystem::exists(folder / "Corvane Software/Pellarion/Setting.ini"));
        EXPECT_EQ(CLanguageDlg::ReadStoredLanguage(), 1031);
        // The language is kept under a shared profile, but the application must be left with its
        // own profile name, or its other settings would land in the wrong place.
        EXPECT_EQ(GetProfileAppName(), strOwnProfile);
        // A stored choice asks nothing; "Choose at Application Startup" asks again, and Cancel
        // there keeps asking.
        {
            // No answer is queued, so a dialog appearing here would fail the test.
            DmTestScript script;
            EXPECT_EQ(app.LoadLanguage(), 1031);
        }
        app.OnCmdMsg(dm::ID_LANGUAGE_AT_STARTUP, 0, nullptr, nullptr);
        EXPECT_EQ(CLanguageDlg::ReadStoredLanguage(), 0);
        {
            DmTestScript script;
            script.RunDialog([](CDialog& d) { d.OnCancel(); });
            // Cancel returns 0 and stores nothing, so the next start asks again.
            EXPECT_EQ(app.LoadLanguage(), 0);
        }
        EXPECT_EQ(CLanguageDlg::ReadStoredLanguage(), 0);
    }
    SetSettingsRoot(strOldRoot);
}

}  // namespace
