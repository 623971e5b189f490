// The Create or Open Database dialog, what the New command does with its result, and the
// caption of the child frame.
#include "../support/readme_ports.h"
#include "../support/free_port.h"
#include "createdbdlg.h"
#include "dockpane.h"
#include "folderbrowser.h"
#include "programfolders.h"
#include "randomdatadlg.h"
#include "rkpanes.h"
#include "shellopen.h"
#include "dmresource.h"
#include "mainfrm.h"
#include "registry.h"
#include "tabrochildframe.h"
#include "tabrovaneapp.h"
#include "tabrovanedoc.h"
#include "tabrovaneview.h"
#include "uiscript.h"
#include "vdpdialogs.h"
#include "wnd_p.h"

#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListView>
#include <QTimer>
#include <QPushButton>
#include <QTreeWidget>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <map>

namespace {

// Fails the test on any dialog or message without a queued answer. The destructor also fails it on
// answers nobody asked for, so the end of a script's scope is itself a check, and the scope has to
// close after the command that uses the answers.
class DbDlgScript : public CUiScript {
public:
    DbDlgScript() : CUiScript([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); }) {}
    ~DbDlgScript() { EXPECT_EQ(Pending(), 0u) << "answers left over"; }
};

void DbDlgPump(int ms)
{
    // Handles events for at least the given time. The loop tests its condition last, so even 0 ms
    // gives one round.
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

// The application with its settings in a folder of the test and the program's frame.
class DatabaseDialog : public testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        // The settings root is global to the process. It is kept here and put back in TearDown so
        // that later tests find it unchanged.
        m_strOldRoot = GetSettingsRoot();
        // Redirected before the registry key is set and anything is read, so profile values land
        // in the test's folder and a fresh test starts with none stored.
        SetSettingsRoot(CString::FromUtf8(m_folder / "settings"));
        m_app.SetRegistryKey(dm::kRegistryKey);
        using tabro::CChildFrame;
        // InitInstance is not run here, so the link between document, child frame and view has to
        // be registered by hand before a database can be opened.
        m_app.AddDocTemplate(new CMultiDocTemplate(dm::IDR_TABROTYPE, RUNTIME_CLASS(CTabrovaneDoc),
                                                   RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CTabrovaneView)));
        m_pFrame = new CMainFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(dm::IDR_MAINFRAME));
        // Set once the frame has loaded. If LoadFrame fails, the pointer stays unset and TearDown
        // skips the close message.
        m_app.m_pMainWnd = m_pFrame;
        m_pFrame->MoveWindow(0, 0, 900, 600);
        m_pFrame->ShowWindow(SW_SHOW);
        DbDlgPump(20);
    }
    void TearDown() override
    {
        if (m_app.m_pMainWnd)
            m_pFrame->SendMessage(WM_CLOSE);
        SetSettingsRoot(m_strOldRoot);
    }
    // Runs the dialog with the choice, folder and name, pressing OK; its result.
    INT_PTR RunWith(int nChoice, const std::string& folder, const char16_t* pszName, CCreateDatabaseDlg& dlg,
                    std::vector<CString>* pListed = nullptr)
    {
        // Must live until DoModal returns, since the queued function runs inside that call. It
        // captures by reference, which is sound because the call ends before this method does.
        DbDlgScript script;
        script.RunDialog([&](CDialog& d) {
            auto& db = static_cast<CCreateDatabaseDlg&>(d);
            // The list is read before the fields are overwritten, so it shows what the dialog
            // filled in by itself from the stored settings.
            if (pListed) {
                auto* pCombo = dynamic_cast<CComboBox*>(db.GetDlgItem(CCreateDatabaseDlg::IDC_DB_NAME));
                // If the control is missing or no combo box, the loop does not run and the
                // caller's comparison fails on an empty list.
                for (int i = 0; pCombo && i < pCombo->GetCount(); ++i) {
                    CString s;
                    pCombo->GetLBText(i, s);
                    pListed->push_back(s);
                }
            }
            db.m_nChoice = nChoice;
            db.m_strFolder = CString::FromUtf8(folder);
            db.m_strName = pszName;
            // FALSE copies the members into the controls. OnOK reads the controls back, so without
            // this step the values set above would be lost.
            db.UpdateData(FALSE);
            db.OnOK();
        });
        return dlg.DoModal();
    }

    TempFolder m_folder;
    CString m_strOldRoot;
    CTabrovaneApp m_app;
    CMainFrame* m_pFrame = nullptr;
};

TEST(CreateDatabaseName, TheExtensionIsAddedOnlyWhenMissing)
{
    // Just the end of the name counts, in either case: "Sales.MDB" stays, while "a.mdb.txt" gets a
    // second ending because its last one is .txt.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Sales.MDB", u"Sales.MDB"}, {u"Sales", u"Sales.mdb"}, {u"a.mdb.txt", u"a.mdb.txt.mdb"}, {u"x.mdb", u"x.mdb"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CCreateDatabaseDlg::WithDatabaseExtension(in), out) << CString(in);
    // A slash at the end of the folder is not doubled, and a missing one is added.
    EXPECT_EQ(CCreateDatabaseDlg::JoinPath(u"/d/", u"a.mdb"), u"/d/a.mdb");
    EXPECT_EQ(CCreateDatabaseDlg::JoinPath(u"/d", u"a.mdb"), u"/d/a.mdb");
}

TEST_F(DatabaseDialog, CreateRemembersFolderAndNameOpenChecksNothing)
{
    const std::string dbs = m_folder / "dbs";
    // d.mdb is a folder whose name looks like a database, and z.txt has another ending. Neither
    // may appear in the list, while Y.MDB must, in spite of its capitals.
    std::filesystem::create_directories(dbs + "/d.mdb");
    WriteText(dbs + "/x.mdb", "");
    WriteText(dbs + "/Y.MDB", "");
    WriteText(dbs + "/z.txt", "");
    {
        CCreateDatabaseDlg dlg;
        EXPECT_EQ(RunWith(1, dbs, u"Sales", dlg), CCreateDatabaseDlg::resultCreate);
        // The typed name "Sales" comes back as a full path with the ending added.
        EXPECT_EQ(dlg.m_strFullPath, CString::FromUtf8(dbs + "/Sales.mdb"));
    }
    // The next opening shows the folder's databases; opening an existing source saves nothing.
    {
        CCreateDatabaseDlg dlg;
        std::vector<CString> listed;
        EXPECT_EQ(RunWith(0, "", u"", dlg, &listed), CCreateDatabaseDlg::resultOpen);
        // Sales.mdb is not listed although it was confirmed above: the dialog hands back a path
        // and makes no file.
        EXPECT_EQ(listed, (std::vector<CString>{u"x.mdb", u"Y.MDB"}));
    }
    // The run that opened an existing source confirmed an empty folder and name, and the values
    // stored by the first run are still there.
    EXPECT_EQ(m_app.GetProfileString(u"Tabrovane", u"ImportFolder", u""), CString::FromUtf8(dbs));
    EXPECT_EQ(m_app.GetProfileString(u"Tabrovane", u"ImportName", u""), u"Sales.mdb");
    // Missing name or folder: its own message, the focus on its control, the dialog stays
    // until cancelled.
    struct MissingCase {
        std::string folder;
        const char16_t* name;
        const char16_t* message;
        // The control that should have the focus once the message is closed.
        UINT focusId;
    };
    // In the second row both values are missing, and the name is complained about before the
    // folder.
    const MissingCase missing[] = {
        {dbs, u"", u"Database name is empty.", CCreateDatabaseDlg::IDC_DB_NAME},
        {"", u"", u"Database name is empty.", CCreateDatabaseDlg::IDC_DB_NAME},
        {"", u"n", u"Save folder is empty.", CCreateDatabaseDlg::IDC_DB_FOLDER},
    };
    for (const MissingCase& c : missing) {
        DbDlgScript script;
        UINT focused = 0;
        script.RunDialog([&](CDialog& d) {
            auto& db = static_cast<CCreateDatabaseDlg&>(d);
            // Qt reports a focus widget just for the active window, so the dialog is made active
            // before its focus is read.
            QApplication::setActiveWindow(db.GetWidget());
            db.m_strFolder = CString::FromUtf8(c.folder);
            db.m_strName = c.name;
            db.UpdateData(FALSE);
            // With a value missing, OnOK shows the message box, which the answer queued below
            // closes, and returns with the dialog still open. Focus is read at that point, before
            // OnCancel ends it.
            db.OnOK();
            if (CWnd* pFocus = CWnd::GetFocus())
                focused = pFocus->GetDlgCtrlID();
            db.OnCancel();
        });
        script.AnswerMessageBox(IDOK);
        CCreateDatabaseDlg dlg;
        EXPECT_EQ(dlg.DoModal(), CCreateDatabaseDlg::resultCancel) << CString(c.name);
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(script.m_messages[0], c.message) << c.folder;
        EXPECT_EQ(focused, c.focusId) << c.folder;
    }
}

TEST_F(DatabaseDialog, NewDatabaseOpensAsABlankDocumentAndAnExistingFileIsKept)
{
    const std::string path = m_folder / "new.mdb";
    m_app.OpenNewDatabase(CString::FromUtf8(path));
    ASSERT_TRUE(std::filesystem::exists(path));
    // The new file is left as the pending source of the database kind, and the child window opens
    // from it.
    EXPECT_EQ(m_app.m_pendingSource.nSourceKind, ZELDB_DATABASE);
    CMDIChildWnd* pChild = m_pFrame->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    EXPECT_NE(dynamic_cast<tabro::CChildFrame*>(pChild), nullptr);
    DbDlgPump(30);
    // A new database has no table to name the window after, so the caption is the blank title.
    EXPECT_EQ(pChild->GetWindowText(), tabro::CChildFrame::kBlankTitle);

    const std::string old = m_folder / "old.mdb";
    // Made with SQLite directly, so the file has a table before the program sees it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE sales (n); INSERT INTO sales VALUES (1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Taken after the database is closed, when its content is on disk. The same size later shows
    // that the file was not made anew.
    const auto size = std::filesystem::file_size(old);
    {
        DbDlgScript script;
        script.AnswerMessageBox(IDOK);
        m_app.OpenNewDatabase(CString::FromUtf8(old));
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(script.m_messages[0], u"File is existing, Select a new file name.");
    }
    EXPECT_EQ(std::filesystem::file_size(old), size);
    CMDIChildWnd* pSecond = m_pFrame->MDIGetActive();
    // The existing file is still opened after the message, in a window of its own that is named
    // after its table.
    ASSERT_NE(pSecond, pChild);
    DbDlgPump(30);
    EXPECT_EQ(pSecond->GetWindowText(), u"sales");
    BOOL bMaximized = FALSE;
    m_pFrame->MDIGetActive(&bMaximized);
    EXPECT_TRUE(bMaximized);
}

}  // namespace

namespace {

// True if something listens on the address and port. The kernel completes the connection from the
// listen queue, so this blocking call succeeds in the test's own thread without the server having
// handled any event.
bool DbDlgConnects(const char* pszAddress, int nPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port goes into the address in network byte order.
    a.sin_port = htons(static_cast<uint16_t>(nPort));
    ::inet_pton(AF_INET, pszAddress, &a.sin_addr);
    const bool bOk = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    ::close(fd);
    return bOk;
}

// Open Server and LPD Start: their dialog (proposing the README's port while none is stored),
// then the server on its port and the values stored; Cancel starts nothing.
TEST_F(DatabaseDialog, ServerCommandsStartOnTheDialogsPortAndStoreIt)
{
    // One command with the settings keys it writes, the README row that gives its default port,
    // and the texts its dialog shows.
    struct Case {
        UINT nCommand;
        const char16_t* pszPortKey;
        const char16_t* pszStartKey;
        const char* pszReadmeRow;
        std::vector<CString> captions;  // the dialog's, then its check box's
    };
    for (const Case& c : {Case{dm::ID_SERVER_OPEN, u"ServerPort", u"AutoStart", "data manager command server",
                               {u"Quorvantis Server", u"Auto start at startup"}},
                          Case{dm::ID_LPD_START, u"LPDPort", u"LPDStart", "data manager LPD server",
                               {u"LPD Setting", u"Auto start at startup"}}}) {
        {
            DbDlgScript script;
            CString strShown;
            std::vector<CString> captions;
            script.RunDialog([&](CDialog& d) {
                // In both dialogs control 1021 holds the port and control 1022 is the auto start
                // check box, so one loop serves both commands.
                strShown = d.GetDlgItemText(1021);
                captions = {d.GetWindowText(), d.GetDlgItemText(1022)};
                d.OnCancel();
            });
            m_pFrame->OnCmdMsg(c.nCommand, 0, nullptr, nullptr);
            // Checked on its own, so that a default of 0 does not pass just because the dialog
            // shows 0 too.
            EXPECT_NE(ReadmeDefaultPort(c.pszReadmeRow), 0) << c.pszReadmeRow;
            EXPECT_EQ(strShown.ToUtf8(), std::to_string(ReadmeDefaultPort(c.pszReadmeRow))) << c.pszReadmeRow;
            EXPECT_EQ(captions, c.captions) << c.pszReadmeRow;
        }
        // -1 is the fallback passed in. Getting it back, as an unsigned value, shows that Cancel
        // stored nothing.
        EXPECT_EQ(m_app.GetProfileInt(u"Setting", c.pszPortKey, -1), -1u);
        // A free port keeps the test clear of servers already running on the machine.
        const int nPort = FreePort();
        {
            DbDlgScript script;
            script.RunDialog([nPort](CDialog& d) {
                d.SetDlgItemText(1021, CString::FromUtf8(std::to_string(nPort)));
                d.CheckDlgButton(1022, BST_CHECKED);
                d.OnOK();
            });
            m_pFrame->OnCmdMsg(c.nCommand, 0, nullptr, nullptr);
        }
        EXPECT_TRUE(DbDlgConnects("127.0.0.1", nPort)) << c.nCommand;
        EXPECT_EQ(m_app.GetProfileInt(u"Setting", c.pszPortKey, -1), static_cast<UINT>(nPort));
        EXPECT_EQ(m_app.GetProfileInt(u"Setting", c.pszStartKey, -1), 1u);
        // Opened again, the dialog shows the values stored.
        {
            DbDlgScript script;
            CString strShown;
            UINT nChecked = 0;
            script.RunDialog([&](CDialog& d) {
                strShown = d.GetDlgItemText(1021);
                nChecked = d.IsDlgButtonChecked(1022);
                d.OnCancel();
            });
            m_pFrame->OnCmdMsg(c.nCommand, 0, nullptr, nullptr);
            EXPECT_EQ(strShown.ToUtf8(), std::to_string(nPort)) << c.nCommand;
            EXPECT_EQ(nChecked, static_cast<UINT>(BST_CHECKED)) << c.nCommand;
        }
    }
}

TEST_F(DatabaseDialog, TheCommandServerBindsServerBind)
{
    const int nPort = FreePort();
    // Written before the start, because the address has to be known when the server binds.
    m_app.WriteProfileString(u"Setting", u"ServerBind", u"127.0.0.2");
    ASSERT_TRUE(m_pFrame->StartCommandServer(nPort));
    EXPECT_TRUE(DbDlgConnects("127.0.0.2", nPort));
    EXPECT_FALSE(DbDlgConnects("127.0.0.1", nPort));
}

}  // namespace

namespace {

// An SQLite database with the tables and views of the statements.
void MakeDatabase(const std::string& path, const char* pszSql)
{
    sqlite3* db = nullptr;
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the failure
    // recorded.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, pszSql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

int DocumentCount(CWinApp& app)
{
    int n = 0;
    // Sums over all templates of the application. GetNextDoc moves the position on and leaves it
    // null after the last document.
    for (CDocTemplate* pTemplate : app.GetDocTemplates())
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos; pTemplate->GetNextDoc(pos))
            ++n;
    return n;
}

// A double click on the item as the list control reports it.
void DoubleClickTable(CListCtrl* pList, int nItem)
{
    // The list control is backed by a QTreeWidget. Emitting its signal reaches the program's
    // handler without mouse coordinates or a visible row.
    auto* pTree = qobject_cast<QTreeWidget*>(pList->GetWidget());
    ASSERT_NE(pTree, nullptr);
    emit pTree->itemDoubleClicked(pTree->topLevelItem(nItem), 0);
}

TEST_F(DatabaseDialog, TablePaneOpensATableOnceAndTheSqlPaneQueriesTheActiveView)
{
    const std::string path = m_folder / "shop.mdb";
    MakeDatabase(path, "CREATE TABLE goods (n INTEGER); INSERT INTO goods VALUES (1), (2), (3);"
                       "CREATE TABLE orders (n INTEGER); INSERT INTO orders VALUES (7);"
                       "CREATE VIEW cheap AS SELECT n FROM goods WHERE n < 3;");
    {
        DbDlgScript script;
        // The file already exists, so OpenNewDatabase tells that first and then opens it.
        script.AnswerMessageBox(IDOK);
        m_app.OpenNewDatabase(CString::FromUtf8(path));
    }
    DbDlgPump(30);
    CListCtrl* pList = m_pFrame->GetTableList();
    ASSERT_NE(pList, nullptr);
    // Keyed by name, so the order of the list does not matter. Image 1 marks the view "cheap" and
    // image 0 the two tables.
    std::map<std::string, int> images;
    for (int i = 0; i < pList->GetItemCount(); ++i)
        images[pList->GetItemText(i, 0).ToUtf8()] = pList->GetItemImage(i);
    EXPECT_EQ(images, (std::map<std::string, int>{{"cheap", 1}, {"goods", 0}, {"orders", 0}}));
    CMDIChildWnd* pFirst = m_pFrame->MDIGetActive();
    ASSERT_NE(pFirst, nullptr);
    const CString strFirst = pFirst->GetWindowText();
    EXPECT_EQ(DocumentCount(m_app), 1);

    const int nOrders = pList->FindItemText(u"orders");
    DoubleClickTable(pList, nOrders);
    DbDlgPump(30);
    CMDIChildWnd* pOrders = m_pFrame->MDIGetActive();
    // The double click opens "orders" in a second window and leaves the first in place.
    ASSERT_NE(pOrders, pFirst);
    EXPECT_EQ(pOrders->GetWindowText(), u"orders");
    EXPECT_EQ(DocumentCount(m_app), 2);
    // Back on the first table, a second double click on "orders" activates its window.
    pFirst->MDIActivate();
    DbDlgPump(30);
    DoubleClickTable(pList, pList->FindItemText(u"orders"));
    DbDlgPump(30);
    // The same window as before and still two documents: the table was found open and not loaded
    // again.
    EXPECT_EQ(m_pFrame->MDIGetActive(), pOrders);
    EXPECT_EQ(DocumentCount(m_app), 2);
    // The pending source must not stay switched on, or a later opening could pick it up.
    EXPECT_EQ(m_app.m_bUsePending, 0);
    // An item without text does nothing.
    pList->InsertItem(pList->GetItemCount(), u"");
    DoubleClickTable(pList, pList->GetItemCount() - 1);
    EXPECT_EQ(DocumentCount(m_app), 2);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pOrders);
    EXPECT_EQ(strFirst.IsEmpty(), false);

    // The SQL pane's button hands its text to the active view.
    CRKCustSQLFrame* pSql = m_pFrame->GetSqlFrame();
    ASSERT_NE(pSql, nullptr);
    // "orders" was the active window until now. The button works on the active view, so the first
    // table has to be brought forward before the click.
    pFirst->MDIActivate();
    DbDlgPump(30);
    auto* pView = dynamic_cast<CTabrovaneView*>(pFirst->GetActiveView());
    ASSERT_NE(pView, nullptr);
    pSql->GetEdit().SetWindowText(CString(u"SELECT * FROM goods WHERE n > 1"));
    qobject_cast<QPushButton*>(pSql->GetButton().GetWidget())->click();
    DbDlgPump(30);
    // Of the values 1, 2 and 3 in goods, the condition n > 1 keeps two.
    EXPECT_EQ(pView->GetGrid().GetRowCount(), 2);
}

TEST_F(DatabaseDialog, PaneFramesLayOutTheirControls)
{
    CRKTableFrame* pTables = m_pFrame->GetTableFrame();
    CRKCustSQLFrame* pSql = m_pFrame->GetSqlFrame();
    ASSERT_NE(pTables, nullptr);
    ASSERT_NE(pSql, nullptr);
    // GetWindowRect gives screen coordinates. They are converted to the parent's client area, so
    // the result does not depend on where the frame stands.
    const auto rectOf = [](CWnd& w) {
        CRect rc;
        w.GetWindowRect(&rc);
        w.GetParent()->ScreenToClient(&rc);
        return rc;
    };
    pTables->MoveWindow(0, 0, 200, 300);
    // In a pane of 200 by 300 the list keeps one pixel free at the left, right and bottom, and
    // starts at 27, below the strip at the top.
    EXPECT_EQ(rectOf(pTables->GetList()), CRect(1, 27, 199, 299));
    pSql->MoveWindow(0, 0, 300, 200);
    // The button is 140 wide and centred: (300 - 140) / 2 = 80, so it runs from 80 to 220. It ends
    // at 26, just above the edit control at 27.
    EXPECT_EQ(rectOf(pSql->GetButton()), CRect(80, 2, 220, 26));
    EXPECT_EQ(rectOf(pSql->GetEdit()), CRect(1, 27, 299, 199));
    EXPECT_EQ(pSql->GetButton().GetWindowText(), u"Custom SQL Sentence");
}

TEST_F(DatabaseDialog, BrowseChoosesTheFolderAndListsItsDatabases)
{
    const std::string dbs = m_folder / "dbs";
    std::filesystem::create_directories(dbs);
    WriteText(dbs + "/a.mdb", "");
    std::vector<CString> listed;
    CString strFolder;
    // The state of Browse under the dialog's initial choice, then under Open.
    BOOL bBrowseEnabled[2] = {};
    DbDlgScript script;
    script.RunDialog([&](CDialog& d) {
        auto& db = static_cast<CCreateDatabaseDlg&>(d);
        bBrowseEnabled[0] = d.GetDlgItem(CCreateDatabaseDlg::IDC_DB_BROWSE)->IsWindowEnabled();
        // Opens the folder browser from within this function. The second queued function answers
        // it, and OnBrowse returns when that dialog has closed.
        db.OnBrowse();
        strFolder = db.m_strFolder;
        auto* pCombo = dynamic_cast<CComboBox*>(db.GetDlgItem(CCreateDatabaseDlg::IDC_DB_NAME));
        for (int i = 0; pCombo && i < pCombo->GetCount(); ++i) {
            CString s;
            pCombo->GetLBText(i, s);
            listed.push_back(s);
        }
        // Setting the radio buttons from code stands in for the user's click, so OnChoice is
        // called by hand to update the controls.
        d.CheckRadioButton(CCreateDatabaseDlg::IDC_DB_CREATE, CCreateDatabaseDlg::IDC_DB_OPEN,
                           CCreateDatabaseDlg::IDC_DB_OPEN);
        db.OnChoice();
        bBrowseEnabled[1] = d.GetDlgItem(CCreateDatabaseDlg::IDC_DB_BROWSE)->IsWindowEnabled();
        d.OnCancel();
    });
    script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Select or Create a Folder");
        d.SetDlgItemText(CFolderBrowser::kEditID, CString::FromUtf8(dbs));
        qobject_cast<QPushButton*>(d.GetDlgItem(IDOK)->GetWidget())->click();
    });
    CCreateDatabaseDlg dlg;
    EXPECT_EQ(dlg.DoModal(), CCreateDatabaseDlg::resultCancel);
    EXPECT_TRUE(bBrowseEnabled[0]);
    EXPECT_FALSE(bBrowseEnabled[1]);
    // The chosen folder comes back with a slash at its end, though it was entered without one.
    EXPECT_EQ(strFolder, CString::FromUtf8(dbs + "/"));
    // The list was filled again for the new folder without the dialog being reopened.
    EXPECT_EQ(listed, std::vector<CString>{u"a.mdb"});
}

// The data manager's dialogs answer help from "DatabaseConfig.xml".
TEST_F(DatabaseDialog, DialogsOpenTheirTopicsFromTheDatabaseMap)
{
    std::filesystem::create_directories(m_folder / "install");
    SetModuleFolder(CString::FromUtf8(m_folder / "install"));
    const std::string docs = GetDocumentFilePath(u"").ToUtf8();
    // Writes a help map with a single topic, under ID 9. The two maps differ in their link, so the
    // link opened tells which of them was used.
    const auto map = [&](const std::string& file, const std::string& link) {
        WriteText(docs + file, "<Help><FileName>Data.chm</FileName><TitleName>Data</TitleName><Dialog><Map><ID>9</ID>"
                               "<Link>" + link + "</Link></Map></Dialog></Help>");
    };
    map("DatabaseConfig.xml", "::/database.htm");
    map("DesignerConfig.xml", "::/designer.htm");
    std::vector<std::pair<std::string, std::string>> opened;
    // Takes the place of starting a program: the call is recorded and reported as successful.
    SetShellOpenHandler([&](const CString& strFile, const CString& strParameters) {
        opened.emplace_back(strFile.ToUtf8(), strParameters.ToUtf8());
        return TRUE;
    });
    {
        DbDlgScript script;
        // The two queued functions serve the two dialogs below in order, the database dialog first
        // and the LPD settings second.
        script.RunDialog([](CDialog& d) {
            d.OnHelp();
            d.OnCancel();
        });
        script.RunDialog([](CDialog& d) {
            d.OnHelp();
            d.OnCancel();
        });
        CCreateDatabaseDlg dlg;
        dlg.DoModal();
        CLPDSettingDlg lpd;
        lpd.DoModal();
    }
    // The handler refers to the local list of calls, so it is removed before that list goes out of
    // scope.
    SetShellOpenHandler(nullptr);
    SetModuleFolder(CString());
    // The first dialog finds its topic in the map and opens it through hh.exe. The second has none
    // there, so the help file itself is opened.
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::string>>{
                          {"hh.exe", "mk:@MSITStore:" + docs + "Data.chm::/database.htm"}, {docs + "Data.chm", ""}}));
}

}  // namespace

namespace {

TEST_F(DatabaseDialog, TheTablePaneFollowsTheActiveDocumentsDatabase)
{
    const std::string first = m_folder / "first.mdb";
    const std::string second = m_folder / "second.mdb";
    MakeDatabase(first, "CREATE TABLE alpha (n);");
    MakeDatabase(second, "CREATE TABLE beta (n); CREATE TABLE gamma (n);");
    std::vector<CMDIChildWnd*> children;
    for (const std::string& path : {first, second}) {
        DbDlgScript script;
        // Both files exist already, so each opening brings one message to confirm.
        script.AnswerMessageBox(IDOK);
        m_app.OpenNewDatabase(CString::FromUtf8(path));
        children.push_back(m_pFrame->MDIGetActive());
    }
    ASSERT_NE(children[0], children[1]);
    // Reads the list afresh at every call, since its content changes with the active window.
    const auto listed = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < m_pFrame->GetTableList()->GetItemCount(); ++i)
            names.push_back(m_pFrame->GetTableList()->GetItemText(i, 0).ToUtf8());
        return names;
    };
    // The second round goes back to windows that were shown before, so the pane has to follow
    // repeated changes and not just the first one.
    for (int nRound = 0; nRound < 2; ++nRound) {
        children[0]->MDIActivate();
        DbDlgPump(30);
        EXPECT_EQ(listed(), std::vector<std::string>{"alpha"});
        EXPECT_EQ(m_pFrame->GetTablePane()->GetWindowText(), u"[first.mdb]Table List");
        children[1]->MDIActivate();
        DbDlgPump(30);
        EXPECT_EQ(listed(), (std::vector<std::string>{"beta", "gamma"}));
        EXPECT_EQ(m_pFrame->GetTablePane()->GetWindowText(), u"[second.mdb]Table List");
    }
}

// Check Data of the generator opens the saved codes as a text source.
TEST_F(DatabaseDialog, SavedRandomCodesOpenAsATextSource)
{
    const std::string path = m_folder / "codes.txt";
    // The first line is the header, so the three lines make two records.
    WriteText(path, "The-01-Batch\r\nA0123\r\nA0124\r\n");
    {
        DbDlgScript script;
        // Stands in for the generator: the saved path is set and the dialog ended with IDYES, the
        // result that asks for the codes to be opened.
        script.RunDialog([&](CDialog& d) {
            static_cast<CRandomDataDlg&>(d).m_strSavedPath = CString::FromUtf8(path);
            d.EndDialog(IDYES);
        });
        m_pFrame->SendMessage(WM_COMMAND, dm::ID_RANDOM_DATA);
    }
    DbDlgPump(30);
    CMDIChildWnd* pChild = m_pFrame->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    auto* pDoc = dynamic_cast<CTabrovaneDoc*>(pChild->GetActiveDocument());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetSource().GetDataBase().strDbPath, CString::FromUtf8(path));
    EXPECT_EQ(pDoc->GetSource().GetDataBase().nSourceKind, ZELDB_TEXT);
    EXPECT_EQ(pDoc->GetSource().GetRecordCount(), 2);
    // As a table name the file name has its dot written as "#", so codes.txt becomes codes#txt.
    EXPECT_EQ(m_app.m_strPendingTable, u"codes#txt");
}

// The connection chooser's Browse on a real display: the file dialog that shows lists the
// database that "Create a New Access Database" has just made.
class XDisplayDatabaseBrowse : public DatabaseDialog {
protected:
    void SetUp() override
    {
        DatabaseDialog::SetUp();
        // Checked after the base SetUp, when the Qt application exists and its platform is known.
        // TearDown still runs after a skip and closes the frame.
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
    }
};

TEST_F(XDisplayDatabaseBrowse, BrowseListsTheNewDatabase)
{
    const std::string path = m_folder / "shop.mdb";
    m_app.OpenNewDatabase(CString::FromUtf8(path));
    ASSERT_TRUE(std::filesystem::exists(path));
    // A file the chooser's filter has to leave out. sample.csv, written next, passes the filter
    // and marks the moment when the list has been filled.
    WriteText(m_folder / "template.kbt", "");
    WriteText(m_folder / "sample.csv", "Name\nAnn\n");

    CLNVDPConnectDlg connect;
    QStringList listed;
    bool bShown = false;
    const QString folder = QString::fromStdString(m_folder.path());
    // The function refers to itself to start again every 20 ms until the file dialog is up. It has
    // to outlive its timers, so it is a local of the whole test and not of a block.
    std::function<void()> poll = [&] {
        auto* pFiles = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!pFiles) {
            QTimer::singleShot(20, poll);
            return;
        }
        bShown = true;
        pFiles->setDirectory(folder);
        // The list fills from a worker: wait until the folder's text file arrived.
        auto* pView = pFiles->findChild<QListView*>(QStringLiteral("listView"));
        QElapsedTimer t;
        t.start();
        // Gives up after 3 seconds, so a list that does not fill fails the checks below and does
        // not hang the test.
        while (pView && t.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QAbstractItemModel* m = pView->model();
            const QModelIndex root = pView->rootIndex();
            // Each round reads the whole folder again, so names from an earlier, partial list are
            // dropped first.
            listed.clear();
            for (int i = 0; i < m->rowCount(root); ++i)
                listed << m->index(i, 0, root).data().toString();
            if (listed.contains(QStringLiteral("sample.csv")))
                break;
        }
        // Closes the file dialog, which lets the click that opened it return.
        pFiles->reject();
    };
    // Started before the click, because the click does not return while the file dialog is open.
    // The timer then fires in that dialog's own event loop.
    QTimer::singleShot(0, poll);
    connect.m_pBrowse->click();
    ASSERT_TRUE(bShown);
    EXPECT_TRUE(listed.contains(QStringLiteral("shop.mdb"))) << listed.join(u',').toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("template.kbt"))) << listed.join(u',').toStdString();
}

}  // namespace
