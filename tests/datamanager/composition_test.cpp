// The data manager as its own start-up puts it together, the bundled sample's data open: every
// command of the ribbon does something, and dialog help reaches the program's help map.
#include "dmresource.h"
#include "mainfrm.h"
#include "shellopen.h"
#include "tabrovaneapp.h"
#include "tabrovanedoc.h"
#include "tabrovaneview.h"

#include "../support/ribbon_commands.h"
#include "../support/tempfolder.h"

#include "commctrl.h"
#include "controls.h"
#include "dockpane.h"
#include "frame.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "ribbon.h"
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

void Pump()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class SweepCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
    BOOL m_bEnabled = TRUE;
};

// As the ribbon shows the command: the update handler's answer, else whether anyone handles it.
BOOL IsEnabled(CFrameWnd* pFrame, UINT nID)
{
    SweepCmdUI cmd;
    cmd.m_nID = nID;
    cmd.DoUpdate(pFrame, TRUE);
    return cmd.m_bEnabled;
}

// The data manager started by its own InitInstance (its first question cancelled), the sample's
// data opened as a text source; shell opens stay in the test.
class TabrovaneComposition : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        SetModuleFolder(Ws(m_dir.path()));
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/sample.csv", m_dir / "sample.csv");
        SetShellOpenHandler([this](const CString& strFile, const CString&) {
            m_opened.push_back(Cs8(strFile));
            return TRUE;
        });
        {
            CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
            ASSERT_TRUE(m_app.InitInstance());
        }
        m_pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        ASSERT_NE(m_pFrame, nullptr);
        m_app.m_bUsePending = 1;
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
            CUiScript quiet([](const CString&) {});
            m_app.CloseAllDocuments(FALSE);
            if (m_app.m_pMainWnd)
                m_app.m_pMainWnd->DestroyWindow();
            m_app.m_pMainWnd = nullptr;
            m_app.ExitInstance();
        }
        SetShellOpenHandler(nullptr);
        SetModuleFolder(CString());
    }
    std::string Observe() const
    {
        std::ostringstream out;
        out << "active:" << static_cast<const void*>(m_pFrame->GetActiveFrame()) << ";";
        if (CRibbonBar* pRibbon = m_pFrame->GetRibbon())
            out << "ribbon:" << pRibbon->IsMinimized() << pRibbon->IsBackstageVisible() << Cs8(pRibbon->GetTheme()) << ";";
        if (auto* pView = dynamic_cast<CTabrovaneView*>(m_pFrame->GetActiveView()))
            out << "grid:" << pView->GetGrid().GetRowCount() << "x" << pView->GetGrid().GetColumnCount() << ";";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                out << "window:" << w->windowTitle().toStdString() << ";";
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(m_dir.path(), ec);
             it != std::filesystem::end(it); it.increment(ec))
            if (it->is_regular_file(ec))
                out << "file:" << it->path().string() << ":" << it->file_size(ec) << ";";
        out << "opened:" << m_opened.size() << ";";
        return out.str();
    }

    TempFolder m_dir;
    CTabrovaneApp m_app;
    CMainFrame* m_pFrame = nullptr;
    std::vector<std::string> m_steps;
    std::vector<std::string> m_opened;
};

// Commands the sweep does not send, with why.
const std::map<UINT, const char*> kOutsideTheSweep = {
    {dm::ID_APP_EXIT_DM, "Exit ends the program"},
    {dm::ID_LANGUAGE_AT_STARTUP, "only clears the stored language for the next start"},
    {dm::ID_CLOSE_ALL, "closes the data the sweep goes on with"},
    {dm::ID_SERVER_OPEN, "starts the command server on its configured port; the server tests cover it"},
    {dm::ID_LPD_START, "starts the LPD server on its configured port; the server tests cover it"},
    {dm::ID_LPD_RESTART, "starts the LPD server on its configured port; the server tests cover it"},
    {dm::ID_DB_INSERT, "rebuilds the grid from all the source's data, which the sample already shows whole"},
    {dm::ID_HELP_CONTENTS, "opens the branding's help page; the test's installation has none"},
};

// Enabled commands still without their windows.
const std::map<UINT, const char*> kNotJoinedYet = {};

TEST_F(TabrovaneComposition, EveryCommandOpensAWindowOrChangesSomething)
{
    ASSERT_NE(dynamic_cast<CTabrovaneView*>(m_pFrame->GetActiveView()), nullptr) << "the sample's data did not open";
    CRibbonBar* pRibbon = m_pFrame->GetRibbon();
    ASSERT_NE(pRibbon, nullptr);
    const std::map<UINT, std::string> commands = RibbonCommands(*pRibbon, m_pFrame->GetWidget());
    ASSERT_GT(commands.size(), 15u);
    std::vector<std::string> idle;
    for (const auto& [nID, strWhere] : commands) {
        if (kOutsideTheSweep.count(nID) || kNotJoinedYet.count(nID) || !IsEnabled(m_pFrame, nID))
            continue;
        const std::string before = Observe();
        const size_t nSteps = m_steps.size();
        {
            // Every modal step is reported and closed at once.
            CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
            m_pFrame->SendMessage(WM_COMMAND, nID);
            Pump();
        }
        if (m_steps.size() > nSteps || Observe() != before)
            continue;
        idle.push_back(std::to_string(nID) + " (" + strWhere + ")");
    }
    std::string list;
    for (const std::string& s : idle)
        list += "\n  " + s;
    EXPECT_TRUE(idle.empty()) << "enabled commands that changed nothing:" << list;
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
    EXPECT_EQ(disabled, expected);
}

// Reads a written file back through the library, as a print job would take it.
std::vector<std::string> NamesIn(const std::string& path, int nKind)
{
    CLNVDPSource source;
    stcZelDBSource src;
    src.strDbPath = Ws(path);
    src.nSourceKind = nKind;
    source.SetDataBase(src, CString());
    std::vector<std::string> names;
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
    ASSERT_TRUE(source.SetSQLWhere(u"CAST(\"Amount\" AS REAL) > 200"));
    ASSERT_TRUE(source.SetSQLOrder(u"\"City\" DESC"));
    const std::vector<std::string> shown = {"Farid Haddad", "Hiro Tanaka", "Chloe Martin", "Jonas Weber"};
    struct Case {
        UINT nCommand;
        const char* typed;    // the name the user types, in the test's folder
        const char* written;  // the file that holds the records then
        int nKind;
    };
    const Case cases[] = {
        {dm::ID_EXPORT_TEXT, "records", "records.txt", ZELDB_TEXT},
        {dm::ID_EXPORT_TEXT, "records.csv", "records.csv", ZELDB_TEXT},
        {dm::ID_EXPORT_EXCEL, "book", "book.xlsx", ZELDB_EXCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Cs8(s); });
        script.AnswerFileDialog(Ws(m_dir / c.typed));
        m_pFrame->SendMessage(WM_COMMAND, c.nCommand);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(NamesIn(m_dir / c.written, c.nKind), shown);
    }
    // A format the library does not write is refused with its message, and no file is left.
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Cs8(s); });
        script.AnswerFileDialog(Ws(m_dir / "old.xls"));
        script.AnswerMessageBox(IDOK);
        m_pFrame->SendMessage(WM_COMMAND, dm::ID_EXPORT_EXCEL);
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
    QTest::mouseClick(pExit, Qt::LeftButton);
    Pump();
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    m_pFrame = nullptr;
}

TEST_F(TabrovaneComposition, InANarrowWindowTheFoldedNetworkGroupStillOpensTheServer)
{
    m_pFrame->MoveWindow(0, 0, 800, 600);
    Pump();
    QToolButton* pFolded = nullptr;
    for (QToolButton* b : m_pFrame->GetWidget()->findChildren<QToolButton*>())
        if (b->objectName() == QStringLiteral("collapsed_panel") && b->text() == QStringLiteral("Network") && b->isVisible())
            pFolded = b;
    ASSERT_NE(pFolded, nullptr) << "the Network group did not fold at 800 pixels";
    QAction* pOpen = nullptr;
    for (QAction* a : pFolded->menu()->actions())
        if (a->menu())
            for (QAction* item : a->menu()->actions())
                if (item->data().toUInt() == dm::ID_SERVER_OPEN)
                    pOpen = item;
    ASSERT_NE(pOpen, nullptr) << "Open Server... is not in the folded group's menu";
    m_pFrame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(pOpen->isEnabled());
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Cs8(s); });
    std::string shown;
    script.RunDialog([&](CDialog& d) {
        shown = Cs8(d.GetWindowText());
        d.EndDialog(IDCANCEL);
    });
    pOpen->trigger();
    EXPECT_EQ(shown, "Quorvantis Server");  // the server port dialog
}

TEST_F(TabrovaneComposition, AfterTheLastWindowThePanesShowNoSource)
{
    const auto panes = [this] {
        std::string out = Cs8(m_pFrame->GetTablePane()->GetWindowText()) + " |";
        CListCtrl* pList = m_pFrame->GetTableList();
        for (int i = 0; pList && i < pList->GetItemCount(); ++i)
            out += " " + Cs8(pList->GetItemText(i, 0));
        return out + " | " + Cs8(m_pFrame->GetSqlEdit()->GetWindowText());
    };
    EXPECT_EQ(panes(), "[sample.csv]Table List | sample | SELECT * FROM \"sample\"");
    ASSERT_NE(m_pFrame->MDIGetActive(), nullptr);
    m_pFrame->MDIGetActive()->SendMessage(WM_CLOSE);
    Pump();
    ASSERT_TRUE(m_pFrame->GetChildFrames().empty());
    EXPECT_EQ(panes(), "All tables | | ");
}

TEST_F(TabrovaneComposition, HelpOfADialogOpensItsTopicFromTheProgramsMap)
{
    std::filesystem::create_directories(m_dir / "Document");
    WriteText(m_dir / "Document/DatabaseConfig.xml",
              "<Help><FileName>Help.chm</FileName><Dialog><Map><ID>8</ID><Link>about.htm</Link></Map></Dialog></Help>");
    WriteText(m_dir / "Document/about.htm", "<p>About</p>");
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([](CDialog& d) {
            QTest::keyClick(d.GetWidget(), Qt::Key_F1);
            d.EndDialog(IDCANCEL);
        });
        m_pFrame->SendMessage(WM_COMMAND, dm::ID_APP_ABOUT_DM);  // the About box, dialog 8
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(m_opened[0]).filename(), "about.htm");
}

}  // namespace
