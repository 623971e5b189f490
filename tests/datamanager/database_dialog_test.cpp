// The Create or Open Database dialog, what the New command does with its result, and the
// caption of the child frame.
#include "createdbdlg.h"
#include "dmresource.h"
#include "mainfrm.h"
#include "registry.h"
#include "tabrochildframe.h"
#include "tabrovaneapp.h"
#include "tabrovanedoc.h"
#include "tabrovaneview.h"
#include "uiscript.h"
#include "wnd_p.h"

#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

namespace {

class DbDlgScript : public CUiScript {
public:
    DbDlgScript() : CUiScript([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); }) {}
    ~DbDlgScript() { EXPECT_EQ(Pending(), 0u) << "answers left over"; }
};

void DbDlgPump(int ms)
{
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
        m_strOldRoot = GetSettingsRoot();
        SetSettingsRoot(CString::FromUtf8(m_folder / "settings"));
        m_app.SetRegistryKey(dm::kRegistryKey);
        using tabro::CChildFrame;
        m_app.AddDocTemplate(new CMultiDocTemplate(dm::IDR_TABROTYPE, RUNTIME_CLASS(CTabrovaneDoc),
                                                   RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CTabrovaneView)));
        m_pFrame = new CMainFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(dm::IDR_MAINFRAME));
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
        DbDlgScript script;
        script.RunDialog([&](CDialog& d) {
            auto& db = static_cast<CCreateDatabaseDlg&>(d);
            if (pListed) {
                auto* pCombo = dynamic_cast<CComboBox*>(db.GetDlgItem(CCreateDatabaseDlg::IDC_DB_NAME));
                for (int i = 0; pCombo && i < pCombo->GetCount(); ++i) {
                    CString s;
                    pCombo->GetLBText(i, s);
                    pListed->push_back(s);
                }
            }
            db.m_nChoice = nChoice;
            db.m_strFolder = CString::FromUtf8(folder);
            db.m_strName = pszName;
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
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Sales.MDB", u"Sales.MDB"}, {u"Sales", u"Sales.mdb"}, {u"a.mdb.txt", u"a.mdb.txt.mdb"}, {u"x.mdb", u"x.mdb"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CCreateDatabaseDlg::WithDatabaseExtension(in), out) << CString(in);
    EXPECT_EQ(CCreateDatabaseDlg::JoinPath(u"/d/", u"a.mdb"), u"/d/a.mdb");
    EXPECT_EQ(CCreateDatabaseDlg::JoinPath(u"/d", u"a.mdb"), u"/d/a.mdb");
}

TEST_F(DatabaseDialog, CreateRemembersFolderAndNameOpenChecksNothing)
{
    const std::string dbs = m_folder / "dbs";
    std::filesystem::create_directories(dbs + "/d.mdb");
    WriteText(dbs + "/x.mdb", "");
    WriteText(dbs + "/Y.MDB", "");
    WriteText(dbs + "/z.txt", "");
    {
        CCreateDatabaseDlg dlg;
        EXPECT_EQ(RunWith(1, dbs, u"Sales", dlg), CCreateDatabaseDlg::resultCreate);
        EXPECT_EQ(dlg.m_strFullPath, CString::FromUtf8(dbs + "/Sales.mdb"));
    }
    // The next opening shows the folder's databases; opening an existing source saves nothing.
    {
        CCreateDatabaseDlg dlg;
        std::vector<CString> listed;
        EXPECT_EQ(RunWith(0, "", u"", dlg, &listed), CCreateDatabaseDlg::resultOpen);
        EXPECT_EQ(listed, (std::vector<CString>{u"x.mdb", u"Y.MDB"}));
    }
    EXPECT_EQ(m_app.GetProfileString(u"Tabrovane", u"ImportFolder", u""), CString::FromUtf8(dbs));
    EXPECT_EQ(m_app.GetProfileString(u"Tabrovane", u"ImportName", u""), u"Sales.mdb");
    // Missing name or folder: the message, the dialog stays until cancelled.
    for (const auto& [folder, name] : {std::pair<std::string, const char16_t*>{dbs, u""}, {"", u"n"}}) {
        DbDlgScript script;
        script.RunDialog([&](CDialog& d) {
            auto& db = static_cast<CCreateDatabaseDlg&>(d);
            db.m_strFolder = CString::FromUtf8(folder);
            db.m_strName = name;
            db.UpdateData(FALSE);
            db.OnOK();
            db.OnCancel();
        });
        script.AnswerMessageBox(IDOK);
        CCreateDatabaseDlg dlg;
        EXPECT_EQ(dlg.DoModal(), CCreateDatabaseDlg::resultCancel);
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(script.m_messages[0], u"Database name is empty.");
    }
}

TEST_F(DatabaseDialog, NewDatabaseOpensAsABlankDocumentAndAnExistingFileIsKept)
{
    const std::string path = m_folder / "new.mdb";
    m_app.OpenNewDatabase(CString::FromUtf8(path));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(m_app.m_pendingSource.nSourceKind, ZELDB_DATABASE);
    CMDIChildWnd* pChild = m_pFrame->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    EXPECT_NE(dynamic_cast<tabro::CChildFrame*>(pChild), nullptr);
    DbDlgPump(30);
    EXPECT_EQ(pChild->GetWindowText(), tabro::CChildFrame::kBlankTitle);

    const std::string old = m_folder / "old.mdb";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE sales (n); INSERT INTO sales VALUES (1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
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
    ASSERT_NE(pSecond, pChild);
    DbDlgPump(30);
    EXPECT_EQ(pSecond->GetWindowText(), u"sales");
    BOOL bMaximized = FALSE;
    m_pFrame->MDIGetActive(&bMaximized);
    EXPECT_TRUE(bMaximized);
}

}  // namespace

namespace {

int DbDlgFreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool DbDlgConnects(const char* pszAddress, int nPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(nPort));
    ::inet_pton(AF_INET, pszAddress, &a.sin_addr);
    const bool bOk = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    ::close(fd);
    return bOk;
}

// Open Server and LPD Start: their dialog, then the server on its port and the values stored;
// Cancel starts nothing.
TEST_F(DatabaseDialog, ServerCommandsStartOnTheDialogsPortAndStoreIt)
{
    struct Case {
        UINT nCommand;
        const char16_t* pszPortKey;
        const char16_t* pszStartKey;
    };
    for (const Case& c : {Case{dm::ID_SERVER_OPEN, u"ServerPort", u"AutoStart"},
                          Case{dm::ID_LPD_START, u"LPDPort", u"LPDStart"}}) {
        {
            DbDlgScript script;
            script.RunDialog([](CDialog& d) { d.OnCancel(); });
            m_pFrame->OnCmdMsg(c.nCommand, 0, nullptr, nullptr);
        }
        EXPECT_EQ(m_app.GetProfileInt(u"Setting", c.pszPortKey, -1), -1u);
        const int nPort = DbDlgFreePort();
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
    }
}

TEST_F(DatabaseDialog, TheCommandServerBindsServerBind)
{
    const int nPort = DbDlgFreePort();
    m_app.WriteProfileString(u"Setting", u"ServerBind", u"127.0.0.2");
    ASSERT_TRUE(m_pFrame->StartCommandServer(nPort));
    EXPECT_TRUE(DbDlgConnects("127.0.0.2", nPort));
    EXPECT_FALSE(DbDlgConnects("127.0.0.1", nPort));
}

}  // namespace
