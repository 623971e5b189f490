// The template document: damaged files moved aside unchanged, closing and saving around changes
// made on disk, the data-file exchange and its undo, record moves, and the permit password of a
// batch run.
#include "quorvantisdoc.h"
#include "publicationpackage.h"
#include "quorvantisdochooks.h"
#include "templateprompts.h"

#include "../support/child_process.h"
#include "../support/event_pump.h"
#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"
#include "../support/u8text.h"
#include "../support/xdisplay_tools.h"

#include "cmdtarget.h"
#include "manager/extabmodelmanager.h"
#include "manager/templatepassword.h"
#include "page/extabmodel.h"
#include "public/vdpsource.h"
#include "pxtabpageview.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The dialogs need the widget application.
class DocumentEnvironment : public ::testing::Environment {
public:
    // GoogleTest calls this once, before the first test runs, so no test here has to make the
    // application itself.
    void SetUp() override { ui::EnsureApplication(); }
};
// The initializer of this constant registers the environment before main starts. GoogleTest owns
// the object from then on, so it is not deleted here.
const auto* const kDocumentEnv = ::testing::AddGlobalTestEnvironment(new DocumentEnvironment);

// Names without their folder, in a set: two listings compare equal whatever order the file system
// returns. Tests take one before and one after a step to show that no stray file was left.
std::set<std::string> FolderListing(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Gives the file a modification time of its own, seconds away from any other.
void StampFile(const std::string& path, int nSecondsBack)
{
    // Two writes in quick succession could carry the same time on a coarse file system. Stamps of
    // 100 and then 50 seconds back differ by about 50 seconds, so a check by time cannot miss the
    // change.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(nSecondsBack));
}

// What the log received while it lives.
struct LogCapture {
    // Static because Qt takes a plain function pointer as its handler, which cannot carry an
    // object. All captures share this list and each new one clears it, so two should not be alive
    // at once.
    static inline std::vector<std::string> lines;
    QtMessageHandler previous;
    // The handler that was installed before is kept and put back by the destructor; until then
    // messages go only to the list.
    LogCapture() : previous(qInstallMessageHandler(&LogCapture::Take)) { lines.clear(); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static void Take(QtMsgType, const QMessageLogContext&, const QString& text) { lines.push_back(text.toStdString()); }
    // Both texts must stand in the same line. One of them in one message and the other in the next
    // does not count.
    static bool Has(const std::string& a, const std::string& b)
    {
        for (const std::string& line : lines)
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos)
                return true;
        return false;
    }
};

// Records what the document asks of the windows around it.
struct RecordingHooks : CQuorvantisDocHooks {
    std::vector<std::string> reopened;
    int nExchangeFields = 0;
    std::thread::id exchangeThread;
    int nFindPosition = 0;
    std::vector<std::string> tablesOffered;
    // Notes the tables it was offered and answers as Cancel would, leaving the table name as it
    // came.
    BOOL SelectTable(const CStringArray& arTables, CString& strTable) override
    {
        for (INT_PTR i = 0; i < arTables.GetSize(); ++i)
            tablesOffered.push_back(U8(arTables[i]));
        (void)strTable;
        return FALSE;
    }
    BOOL OpenTemplateFile(const CString& strPath) override
    {
        // Only the path is noted and no document is opened, so after a reload the test has nothing
        // more to delete.
        reopened.push_back(U8(strPath));
        return TRUE;
    }
    void ShowExchangeFields(const CStringArray&, const CStringArray&) override
    {
        ++nExchangeFields;
        // The thread is kept so that the worker test can show on which one the dialog was asked
        // for.
        exchangeThread = std::this_thread::get_id();
    }
    BOOL FindRecord(CExtTabModelManager&, int, int& nPosition) override
    {
        // The test sets the position beforehand; this stands for a user who picked that record and
        // pressed OK.
        nPosition = nFindPosition;
        return TRUE;
    }
};

// GoogleTest makes a new fixture object for each test, so every test starts with an empty folder,
// fresh hooks and an empty list of unexpected steps.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook slot is global and holds a bare pointer into this fixture, so TearDown has to
        // clear it before the fixture is destroyed.
        SetQuorvantisDocHooks(&m_hooks);
        WriteText(m_dir / "data.csv", "Name,City\nAnn,Oslo\nBen,Rome\nCid,Lima\nDan,Kiev\nEve,Bern\n");
    }
    void TearDown() override
    {
        SetQuorvantisDocHooks(nullptr);
        // Tests replace the password prompt in this global structure; resetting it keeps one
        // test's answers out of the next.
        TheTemplatePromptHooks() = {};
    }

    // A template of one page with a text shape, its main source data.csv; saved as the name.
    std::string SaveFixture(const std::string& name, int nRecordsPerSheet = 1,
                            void (*fnSetup)(CExtTabModelManager&) = nullptr)
    {
        CExtTabModelManager tmpl;
        static_cast<CExtTabModel*>(tmpl.NewPage(u"One"))->AddNewShape(2, CRect(10, 10, 200, 40), u"[Name]");
        EXPECT_TRUE(tmpl.AddDataConnection(W(m_dir / "data.csv")));
        tmpl.GetTemplateProperty().RecordsPerSheet = nRecordsPerSheet;
        // The extra setup runs last before the save, so what it sets, such as password protection,
        // is stored in the file and is met when the file is opened.
        if (fnSetup)
            fnSetup(tmpl);
        const std::string path = m_dir / name;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // cannot be used in a function that returns a string.
        EXPECT_TRUE(tmpl.SaveToFile(W(path))) << U8(tmpl.GetFileError());
        return path;
    }

    // A document on the heap, as the framework makes it (it deletes itself when closed).
    CQuorvantisDoc* Open(const std::string& path)
    {
        // The caller ends the document in one of two ways: OnCloseDocument or a confirmed reload
        // deletes it, otherwise the test deletes it itself. Doing both would free it twice.
        auto* pDoc = new CQuorvantisDoc;
        EXPECT_TRUE(pDoc->OnOpenDocument(W(path))) << U8(pDoc->GetLastError());
        return pDoc;
    }

    TempFolder m_dir;
    RecordingHooks m_hooks;
    // Collects the steps a script meets without an answer for them. Most tests end by checking
    // that it is empty, which is how an extra message box or dialog is caught.
    std::vector<std::string> m_unexpected;
    // The returned function holds a pointer to the fixture. The scripts are locals of the test
    // body and so are gone before the fixture is.
    std::function<void(const CString&)> Unexpected()
    {
        return [this](const CString& strStep) { m_unexpected.push_back(U8(strStep)); };
    }
};

// ---- Opening

TEST_F(DocumentTest, DamagedFileIsMovedAsideUnchanged)
{
    // The three cuts fall early, in the middle and one byte before the end of a good file, so that
    // a different record is hit each time. The last shows that even a single missing byte is
    // noticed.
    const std::string good = ReadText(SaveFixture("good.kbt"));
    const struct {
        std::size_t nCut;
        const char* record;
    } cases[] = {
        {30, "template settings"},
        {good.size() / 2, "pages"},
        {good.size() - 1, "e-form settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const std::string path = m_dir / "cut.kbt";
        const std::string bytes = good.substr(0, c.nCut);
        WriteText(path, bytes);
        CUiScript script(Unexpected());
        // The answer is queued before the open, because the message box is modal and appears while
        // OnOpenDocument is still running.
        script.AnswerMessageBox(IDOK);
        auto* pDoc = new CQuorvantisDoc;
        EXPECT_FALSE(pDoc->OnOpenDocument(W(path)));
        // The text is copied out here, since the document that holds it is deleted on the next
        // line.
        const std::string error = U8(pDoc->GetLastError());
        delete pDoc;
        // The reader names the file, the record and the byte where the file ends.
        EXPECT_NE(error.find(path + ": truncated in the " + c.record + " at byte " + std::to_string(c.nCut)),
                  std::string::npos)
            << error;
        // The suffix is added to the whole name, extension included: cut.kbt becomes
        // cut.kbt-Valid.kbt. The user has to learn this name from the message, so it must be in
        // it.
        EXPECT_NE(error.find(path + "-Valid.kbt"), std::string::npos) << error;
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(U8(script.m_messages[0]), error);
        EXPECT_FALSE(fs::exists(path));
        // The moved file must hold exactly the cut bytes; it is the user's only copy of the
        // damaged template.
        EXPECT_EQ(ReadText(path + "-Valid.kbt"), bytes);

        // The old name is gone: message 3545.
        script.AnswerMessageBox(IDOK);
        // This document is on the stack, so it must not be closed with OnCloseDocument, which
        // deletes the object.
        CQuorvantisDoc again;
        EXPECT_FALSE(again.OnOpenDocument(W(path)));
        EXPECT_NE(U8(again.GetLastError()).find("File does not exist"), std::string::npos);
        // The next case moves its own file to the same name, and a file already there would stop
        // the move, as the next test shows.
        fs::remove(path + "-Valid.kbt");
    }
    EXPECT_TRUE(m_unexpected.empty());
}

// The target name of the move is already taken. The open still fails, the error says that the move
// did not work, and both files keep their bytes.
TEST_F(DocumentTest, MovingAsideNeverReplacesAnEarlierDamagedFile)
{
    const std::string path = m_dir / "bad.kbt";
    WriteText(path + "-Valid.kbt", "earlier");
    WriteText(path, "not a template");
    CUiScript script(Unexpected());
    script.AnswerMessageBox(IDOK);
    CQuorvantisDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(W(path)));
    EXPECT_NE(U8(doc.GetLastError()).find("could not be moved aside"), std::string::npos) << U8(doc.GetLastError());
    EXPECT_EQ(ReadText(path), "not a template");
    EXPECT_EQ(ReadText(path + "-Valid.kbt"), "earlier");
}

// A save of the template killed midway left its whole new file beside it, named after a process
// that is gone: opening the template removes it and reads the file itself; a client's open
// (a print request) touches nothing beside the file.
TEST_F(DocumentTest, OpeningRemovesWhatAKilledSaveOfTheTemplateLeft)
{
    const std::string path = SaveFixture("saved.kbt");
    // A program that ends at once supplies a process number that was real. Once it has been waited
    // for, no process of that number is left, which is the state after a killed save.
    const pid_t gone = StartProgram({"true"});
    ASSERT_EQ(WaitProgram(gone), 0);
    const std::string left = path + ".tmp-" + std::to_string(gone) + "-0";
    for (const bool bClient : {true, false}) {
        SCOPED_TRACE(bClient ? "client" : "user");
        // The leftover is a complete, readable template, so its removal cannot be put down to
        // damaged content.
        WriteText(left, ReadText(path));
        CUiScript script(Unexpected());
        CQuorvantisDoc doc;
        {
            // The optional makes the client scope conditional: the object exists only in the
            // client round and ends with this block, before the result is checked.
            std::optional<CQuorvantisDoc::CClientOpen> client;
            if (bClient)
                client.emplace();
            EXPECT_TRUE(doc.OnOpenDocument(W(path))) << U8(doc.GetLastError());
        }
        // In the client round the leftover must still be there, in the user round it must be gone.
        EXPECT_EQ(fs::exists(left), bClient);
    }
    EXPECT_TRUE(m_unexpected.empty());
}

// ---- Closing and saving

TEST_F(DocumentTest, CloseWritesOnlyAModifiedDocumentAndAsksAboutChangesOnDisk)
{
    // Five combinations of the modified flag and a change on disk. Only the two with both set
    // bring up the question; a document that was not modified is closed silently, whatever
    // happened to its file.
    const struct {
        const char* name;
        bool bModified;
        bool bChangedOnDisk;
        int nAnswer;  // to the overwrite question, 0: none expected
        bool bWritten;
    } cases[] = {
        {"unchanged", false, false, 0, false},
        {"unchanged, file changed on disk", false, true, 0, false},
        {"modified", true, false, 0, true},
        {"modified, changed on disk, keep theirs", true, true, IDNO, false},
        {"modified, changed on disk, overwrite", true, true, IDYES, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = SaveFixture("t.kbt");
        // The file is dated 100 seconds back before the document reads it, so both the change at
        // 50 seconds and a save made now show up as another time.
        StampFile(path, 100);
        CQuorvantisDoc* pDoc = Open(path);
        if (c.bModified)
            pDoc->SetModifiedFlag(TRUE);
        if (c.bChangedOnDisk) {
            WriteText(path, "the designer's bytes");
            StampFile(path, 50);
        }
        // The state to compare with is taken after the change on disk, so in the "keep theirs"
        // case it holds the other writer's bytes.
        const std::string before = ReadText(path);
        const auto timeBefore = fs::last_write_time(path);
        const std::set<std::string> listing = FolderListing(m_dir.path());
        {
            CUiScript script(Unexpected());
            if (c.nAnswer)
                script.AnswerMessageBox(c.nAnswer);
            pDoc->OnCloseDocument();  // deletes the document
            // A queued answer that was never used would mean that the question did not come.
            EXPECT_EQ(script.Pending(), 0u);
            if (c.nAnswer) {
                ASSERT_EQ(script.m_messages.size(), 1u);
                EXPECT_NE(U8(script.m_messages[0]).find(path), std::string::npos);
            }
        }
        // The folder must list the same names as before, so a save leaves no temporary file beside
        // the template.
        EXPECT_EQ(FolderListing(m_dir.path()), listing);
        if (c.bWritten) {
            EXPECT_NE(fs::last_write_time(path), timeBefore);
            // Opening the file again shows that a whole template was written. In the overwrite
            // case the file held plain text before, so the open can succeed only if that text was
            // replaced.
            CQuorvantisDoc* pReopened = Open(path);
            EXPECT_EQ(pReopened->GetTemplate().GetPageCount(), 1);
            delete pReopened;
        } else {
            EXPECT_EQ(fs::last_write_time(path), timeBefore);
            // Time and bytes are both compared: a save that wrote the same content again would
            // change only the time.
            EXPECT_EQ(ReadText(path), before);
        }
    }
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// The document must tell its own save from a write by someone else. After the save the check stays
// silent; after a new file time it asks.
TEST_F(DocumentTest, OwnSaveIsNoDesignerChangeButAnotherWriteAsksToReload)
{
    const std::string path = SaveFixture("t.kbt");
    StampFile(path, 100);
    CQuorvantisDoc* pDoc = Open(path);
    pDoc->SetModifiedFlag(TRUE);
    {
        CUiScript script(Unexpected());
        ASSERT_TRUE(pDoc->OnSaveDocument(W(path)));
        EXPECT_FALSE(pDoc->IsModified());
        pDoc->CheckFileChanged();  // asks nothing
        // The question comes from the event loop, so the loop has to run for a while before its
        // absence means anything.
        xdisplay::Pump(100);
    }
    EXPECT_TRUE(m_unexpected.empty());

    // Only the time changes here and the bytes stay as saved, so the question that follows is
    // raised by the file time alone.
    StampFile(path, 10);
    {
        // Each question is asked from the event loop, not inside the check's caller, and once
        // however often the check runs meanwhile. Cancel keeps the document and asks again next
        // time; OK closes it unsaved and reopens it after the box has closed.
        CUiScript script(Unexpected());
        script.AnswerMessageBox(IDCANCEL);
        pDoc->CheckFileChanged();
        // The second call, made while the first question is still waiting, must not add another;
        // the script has only one answer queued at this point.
        pDoc->CheckFileChanged();
        EXPECT_TRUE(script.m_messages.empty());
        ASSERT_TRUE(xdisplay::WaitFor([&] { return !script.m_messages.empty(); }));
        script.AnswerMessageBox(IDOK);
        // The flag is set so that the reload closes a document with unsaved changes. The unchanged
        // file time further down then shows that they were dropped and not written over the other
        // version.
        pDoc->SetModifiedFlag(TRUE);
        const auto timeBefore = fs::last_write_time(path);
        pDoc->CheckFileChanged();
        pDoc->CheckFileChanged();
        // Still only the first question: the new one has been requested, but its box cannot open
        // until the events are run.
        EXPECT_EQ(script.m_messages.size(), 1u);
        EXPECT_TRUE(m_hooks.reopened.empty());
        ASSERT_TRUE(xdisplay::WaitFor([&] { return !m_hooks.reopened.empty(); }));  // deletes the document
        // Some more time in the loop, so that a third question or a second reopening would show
        // itself before the counts are checked.
        xdisplay::Pump(100);
        ASSERT_EQ(script.m_messages.size(), 2u);
        EXPECT_NE(U8(script.m_messages[1]).find("modified by the designer"), std::string::npos);
        EXPECT_NE(U8(script.m_messages[1]).find(path), std::string::npos);
        EXPECT_EQ(fs::last_write_time(path), timeBefore);
    }
    // Comparing the whole list checks the path and also that the file was reopened exactly once.
    EXPECT_EQ(m_hooks.reopened, std::vector<std::string>{path});
    EXPECT_TRUE(m_unexpected.empty());
}

// A reload confirmed while another modal box is up waits for that box; the check that runs
// when the box closes (the window activated again) asks nothing more.
TEST_F(DocumentTest, AConfirmedReloadWaitingBehindAModalBoxIsNotAskedAgain)
{
    const std::string path = SaveFixture("t.kbt");
    StampFile(path, 100);
    CQuorvantisDoc* pDoc = Open(path);
    StampFile(path, 10);
    QWidget box;
    // An application-modal window stands for any dialog that happens to be open. It is a plain
    // widget, so the script has no step to answer for it.
    box.setWindowModality(Qt::ApplicationModal);
    {
        CUiScript script(Unexpected());
        script.AnswerMessageBox(IDOK);
        pDoc->CheckFileChanged();
        // Opened after the question is answered and before the reload runs.
        QTimer::singleShot(0, &box, [&box] { box.show(); });
        // Both conditions are needed: the question has been answered and the box is up, so the
        // confirmed reload is now held back by the box.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return !script.m_messages.empty() && box.isVisible(); }));
        xdisplay::Pump(10);  // the reload finds the box up and waits
        EXPECT_TRUE(m_hooks.reopened.empty());
        box.close();
        // Stands for the check that the window makes when it is activated again. The file still
        // differs from what the document read, so only the pending reload keeps this call from
        // asking a second time.
        pDoc->CheckFileChanged();
        ASSERT_TRUE(xdisplay::WaitFor([&] { return !m_hooks.reopened.empty(); }));  // deletes the document
        xdisplay::Pump(100);
        EXPECT_EQ(script.m_messages.size(), 1u);
    }
    EXPECT_EQ(m_hooks.reopened, std::vector<std::string>{path});
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

TEST_F(DocumentTest, SaveStoresTheDesignStateAndAFailedSaveKeepsTheFlag)
{
    const std::string path = SaveFixture("t.kbt");
    CQuorvantisDoc* pDoc = Open(path);
    // With a record shown, the save has to switch to the design state and back; in design view
    // there would be nothing to restore.
    pDoc->SetCurrentRecordGroup(1);
    pDoc->SetModifiedFlag(TRUE);

    // A folder cannot be replaced by the file: the error names it, nothing changes.
    fs::create_directory(m_dir / "folder.kbt");
    {
        CUiScript script(Unexpected());
        script.AnswerMessageBox(IDOK);
        // A folder under the target name makes the save fail even for a user who may write
        // everywhere, which a read-only file would not.
        EXPECT_FALSE(pDoc->OnSaveDocument(W(m_dir / "folder.kbt")));
        EXPECT_NE(U8(pDoc->GetLastError()).find(m_dir / "folder.kbt"), std::string::npos) << U8(pDoc->GetLastError());
        EXPECT_EQ(script.m_messages.size(), 1u);
    }
    // The flag has to survive the failure, or closing the document would silently drop the changes
    // that were not saved.
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.kbt"));
    // An empty folder shows that the failed save did not put its file inside it instead.
    EXPECT_TRUE(fs::is_empty(m_dir / "folder.kbt"));

    // Stored in its design state (ASaveLeavesThePageAsTheUserSawIt compares the bytes), the
    // template shows its record again.
    ASSERT_TRUE(pDoc->OnSaveDocument(W(path)));
    EXPECT_FALSE(pDoc->IsModified());
    // The save went through the design state, yet the user must find record group 1 shown as
    // before.
    EXPECT_EQ(pDoc->GetCurrentRecordGroup(), 1);
    EXPECT_FALSE(pDoc->GetTemplate().IsDesignView());
    // Deleted directly and not closed, so no saving or asking takes place at the end.
    delete pDoc;
    EXPECT_TRUE(m_unexpected.empty());
}

// ---- The data-file exchange

TEST_F(DocumentTest, SwitchDataTableThenBackRestoresTheDataFile)
{
    // The exchange goes there and back. The new file's content takes the place of data.csv while
    // the template keeps its data file name; the second call brings the original bytes back.
    const std::string data = m_dir / "data.csv";
    const std::string original = ReadText(data);
    WriteText(m_dir / "new.csv", "Name,City\nZoe,Graz\nYan,Pisa\n");
    CQuorvantisDoc* pDoc = Open(SaveFixture("t.kbt"));
    CExtTabModelManager& tmpl = pDoc->GetTemplate();
    ASSERT_EQ(tmpl.GetRecordCount(), 5);

    // The path works in both directions: it goes in as the file to take over and comes back as the
    // backup of the data it replaced.
    CString strPath = W(m_dir / "new.csv");
    EXPECT_EQ(U8(pDoc->SwitchDataTable(1, strPath, tmpl.GetMainTableName())), "data.csv");
    EXPECT_EQ(ReadText(data), ReadText(m_dir / "new.csv"));
    // The record count falls from five to two, so the template has read the new content and does
    // not show rows it held from before.
    EXPECT_EQ(tmpl.GetRecordCount(), 2);
    EXPECT_EQ(U8(tmpl.GetRecordFieldValue(0, u"Name")), "Zoe");
    // Kept now, because the second call is given the same variable.
    const std::string backup = U8(strPath);
    EXPECT_EQ(fs::path(backup).parent_path(), fs::path(m_dir / "_pppPellarion"));
    EXPECT_EQ(ReadText(backup), original);

    EXPECT_EQ(U8(pDoc->SwitchDataTable(0, strPath, tmpl.GetMainTableName())), "data.csv");
    EXPECT_EQ(ReadText(data), original);
    EXPECT_EQ(tmpl.GetRecordCount(), 5);
    // Once the original is back, the folder that held the backup has to be gone as well.
    EXPECT_FALSE(fs::exists(m_dir / "_pppPellarion"));
    delete pDoc;
}

TEST_F(DocumentTest, FailedExchangeLeavesTheDataFileAlone)
{
    // Three ways to fail: no such file, a file that may not be written, and a file with other
    // columns. Each returns an empty name and leaves the data, the record count and the folder as
    // they were.
    const std::string data = m_dir / "data.csv";
    const std::string original = ReadText(data);
    WriteText(m_dir / "other.csv", "Name,Street\nZoe,Main\n");
    WriteText(m_dir / "locked.csv", "Name,City\nZoe,Graz\n");
    // The file stays readable, so what is refused is its read-only state and not a failed read.
    fs::permissions(m_dir / "locked.csv", fs::perms::owner_read | fs::perms::group_read);
    const struct {
        const char* file;
        const char* message;  // "" : the Exchange Field dialog instead
    } cases[] = {
        {"missing.csv", "File does not exist"},
        {"locked.csv", "read-only"},
        {"other.csv", ""},
    };
    CQuorvantisDoc* pDoc = Open(SaveFixture("t.kbt"));
    CExtTabModelManager& tmpl = pDoc->GetTemplate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The hook object serves all the cases, so the counter starts again for each one.
        m_hooks.nExchangeFields = 0;
        CUiScript script(Unexpected());
        // The file with other columns brings up no message box. An answer queued for it would stay
        // unused, so one is queued only where a message is expected.
        if (*c.message)
            script.AnswerMessageBox(IDOK);
        CString strPath = W(m_dir / c.file);
        EXPECT_EQ(U8(pDoc->SwitchDataTable(0, strPath, tmpl.GetMainTableName())), "");
        if (*c.message) {
            ASSERT_EQ(script.m_messages.size(), 1u);
            EXPECT_NE(U8(script.m_messages[0]).find(c.message), std::string::npos) << U8(script.m_messages[0]);
            EXPECT_NE(U8(script.m_messages[0]).find(c.file), std::string::npos);
        } else {
            // Street stands where the template's data has City, so the fields have to be matched
            // and the dialog is asked for once instead of an error being shown.
            EXPECT_EQ(m_hooks.nExchangeFields, 1);
        }
        EXPECT_EQ(ReadText(data), original);
        EXPECT_EQ(tmpl.GetRecordCount(), 5);
    }
    // No backup folder may be left behind when nothing was exchanged.
    EXPECT_FALSE(fs::exists(m_dir / "_pppPellarion"));
    EXPECT_TRUE(m_unexpected.empty());
    delete pDoc;
}

// With a database the connection is pointed at the other file and no content is copied: the path
// that comes back is one.db itself, not a backup in a folder.
TEST_F(DocumentTest, SwitchDatabaseThenBack)
{
    for (const char* name : {"one.db", "two.db"}) {
        // Each database object ends with its round of the loop, before the template connects to
        // the file.
        CLNVDPSource db;
        ASSERT_TRUE(db.CreateAndOpen(W(m_dir / name))) << U8(db.GetLastError());
    }
    auto* pDoc = new CQuorvantisDoc;
    CExtTabModelManager& tmpl = pDoc->GetTemplate();
    ASSERT_TRUE(tmpl.AddDataConnection(W("file=" + (m_dir / "one.db") + ";kind=database;table=WenselPrintLog")));
    ASSERT_EQ(U8(tmpl.GetMainSource()->GetDataBase().strDbPath), m_dir / "one.db");

    CString strPath = W(m_dir / "two.db");
    EXPECT_EQ(U8(pDoc->SwitchDataTable(1, strPath, u"WenselPrintLog")), "two.db");
    EXPECT_EQ(U8(strPath), m_dir / "one.db");
    EXPECT_EQ(U8(tmpl.GetMainSource()->GetDataBase().strDbPath), m_dir / "two.db");
    // The source must be open again after each switch, and also after the cancelled one below; the
    // right path alone would not show that.
    EXPECT_TRUE(tmpl.IsMainSourceOpen());
    EXPECT_EQ(U8(pDoc->SwitchDataTable(0, strPath, u"WenselPrintLog")), "one.db");
    EXPECT_EQ(U8(tmpl.GetMainSource()->GetDataBase().strDbPath), m_dir / "one.db");
    EXPECT_TRUE(tmpl.IsMainSourceOpen());

    // A table the database lacks is chosen in the dialog; Cancel changes nothing.
    strPath = W(m_dir / "two.db");
    // The recording hook declines to choose a table, so the call returns an empty name and the
    // connection stays on one.db.
    EXPECT_EQ(U8(pDoc->SwitchDataTable(1, strPath, u"Missing")), "");
    EXPECT_NE(std::find(m_hooks.tablesOffered.begin(), m_hooks.tablesOffered.end(), "WenselPrintLog"),
              m_hooks.tablesOffered.end());
    EXPECT_EQ(U8(tmpl.GetMainSource()->GetDataBase().strDbPath), m_dir / "one.db");
    EXPECT_TRUE(tmpl.IsMainSourceOpen());
    delete pDoc;
}

TEST_F(DocumentTest, ExchangeAskedFromAWorkerRunsOnTheUserInterfaceThread)
{
    const std::string original = ReadText(m_dir / "data.csv");
    WriteText(m_dir / "other.csv", "Name,Street\nZoe,Main\n");
    CQuorvantisDoc* pDoc = Open(SaveFixture("t.kbt"));
    // Atomic because the worker sets it while this thread reads it. It is set after the result, so
    // the wait cannot end before the result is there.
    std::atomic<bool> bDone{false};
    CString strResult = u"unset";
    CString strPath = W(m_dir / "other.csv");
    // The table name is read on this thread before the worker starts, so the worker does not touch
    // the template itself.
    const CString strTable = pDoc->GetTemplate().GetMainTableName();
    std::thread worker([&] {
        strResult = pDoc->SwitchDataTable(0, strPath, strTable);
        bDone = true;
    });
    // This thread has to keep handling events while the worker waits for its answer. Joining first
    // would block the very thread on which the exchange must run. The limit is 60 seconds.
    qv_test::PumpEventsUntil([&] { return bool(bDone); }, 60000);
    worker.join();
    EXPECT_EQ(U8(strResult), "");
    EXPECT_EQ(m_hooks.nExchangeFields, 1);
    // The columns differ, so the field dialog is asked for; it has to be asked for on this thread,
    // not on the worker that made the call.
    EXPECT_EQ(m_hooks.exchangeThread, std::this_thread::get_id());
    EXPECT_EQ(ReadText(m_dir / "data.csv"), original);
    delete pDoc;
}

// ---- Record moves

TEST_F(DocumentTest, RecordMovesClampToTheSelectedGroups)
{
    // Five records, two per sheet: groups 0 .. 2.
    CQuorvantisDoc* pDoc = Open(SaveFixture("t.kbt", 2));
    // The steps build on each other, each starting where the one before ended. Records 0 and 1 are
    // group 0, records 2 and 3 group 1, record 4 group 2, and -1 is the design view. Next on group
    // 2 stays at 2, and Previous on group 0 leads to the design view.
    const struct {
        UINT nCommand;
        int nGroup;
        bool bFirstEnabled;
        bool bNextEnabled;
    } steps[] = {
        {ID_QV_NEXT_RECORD, 0, true, true},
        {ID_QV_PREV_RECORD, -1, false, true},
        {ID_QV_LAST_RECORD, 2, true, false},
        {ID_QV_NEXT_RECORD_ITEM, 2, true, false},
        {ID_QV_PREV_RECORD_ITEM, 1, true, true},
        {ID_QV_FIRST_RECORD, 0, true, true},
        {ID_QV_DESIGN_VIEW, -1, false, true},
        {ID_QV_FIND_RECORD, 1, true, true},  // the dialog answers position 2
        {ID_QV_LAST_RECORD_ITEM, 2, true, false},
    };
    // Position 2 counts records from zero. With two to a sheet it lies in group 2 / 2 = 1, which
    // is what the Find step expects.
    m_hooks.nFindPosition = 2;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.nCommand);
        // The command goes in by the route that a menu or toolbar uses, so the message map is
        // tested along with the handler.
        EXPECT_TRUE(pDoc->OnCmdMsg(s.nCommand, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(pDoc->GetCurrentRecordGroup(), s.nGroup);
        EXPECT_EQ(pDoc->GetTemplate().GetCurrentSheetIndex(), s.nGroup);
        CCmdUI first;
        first.m_nID = ID_QV_FIRST_RECORD;
        // DoUpdate asks the document for the state of the command, as the framework does before it
        // draws a menu or button.
        first.DoUpdate(pDoc, TRUE);
        EXPECT_EQ(first.m_bEnabled, s.bFirstEnabled);
        CCmdUI next;
        next.m_nID = ID_QV_NEXT_RECORD;
        next.DoUpdate(pDoc, TRUE);
        EXPECT_EQ(next.m_bEnabled, s.bNextEnabled);
        CCmdUI design;
        design.m_nID = ID_QV_DESIGN_VIEW;
        design.DoUpdate(pDoc, TRUE);
        // The design command is checked only in design view, that is, while the group is negative.
        EXPECT_EQ(design.m_nCheck, s.nGroup < 0 ? 1 : 0);
    }
    // Moving is no change of the template.
    EXPECT_FALSE(pDoc->IsModified());
    delete pDoc;
}

// Types the password that the two Protect functions below store, and counts how often it was
// asked. The count is static because the prompt is a plain function pointer, so a test has to set
// it to zero itself.
struct CountingPrompt {
    static inline int nAsked = 0;
    static BOOL Ask(UINT, CString& strTyped)
    {
        ++nAsked;
        strTyped = u"letmein";
        return TRUE;
    }
};

// Printing is forbidden unless the permit password is given. Only the hash is stored, so a prompt
// has to supply the text.
void ProtectPrinting(CExtTabModelManager& tmpl)
{
    CPXTemplateProperty& prop = tmpl.GetTemplateProperty();
    prop.PermitPasswordOn = 1;
    prop.PermitPasswordHash = Sha1Hex(u"letmein");
    prop.AllowPrint = 0;
}

// The open password is separate from the permit password: this one is needed to open the file at
// all, the other only for protected operations.
void ProtectOpening(CExtTabModelManager& tmpl)
{
    CPXTemplateProperty& prop = tmpl.GetTemplateProperty();
    prop.OpenPasswordOn = 1;
    prop.OpenPasswordHash = Sha1Hex(u"letmein");
}

// ---- Settings commands

// Each dialog answers OK and records its name.
struct SettingsHooks : CQuorvantisDocHooks {
    std::vector<std::string> calls;
    // Every hook answers through here, so a case is judged by the recorded name and by what the
    // document does after an OK.
    BOOL Ok(const char* name)
    {
        calls.push_back(name);
        return TRUE;
    }
    BOOL EditDocumentProperties(CPXTemplateProperty&, const CString&) override { return Ok("properties"); }
    BOOL EditSecurity(CPXTemplateProperty&) override { return Ok("security"); }
    BOOL EditPaperKinds(CExtTabModelManager&) override { return Ok("paper"); }
    // One hook serves two commands, and the flag decides which name is recorded.
    BOOL EditPageTrays(CQuorvantisDoc&, BOOL bPaperBins) override { return Ok(bPaperBins ? "bins" : "trays"); }
    BOOL ShowImpositionDialog(CExtTabModelManager&) override { return Ok("imposition"); }
    BOOL ShowRepetitionDialog(CExtTabModelManager&) override { return Ok("repetition"); }
    void ShowImageExportDialog(CQuorvantisDoc&, int nKind) override { Ok(nKind == 4 ? "tiff" : "images"); }
    void ShowWebExportDialog(CQuorvantisDoc&) override { Ok("html"); }
    void SavePackage(CQuorvantisDoc&) override { Ok("package"); }
};

// Settings that are stored in the template must set the modified flag after OK; exports, packages
// and mail must leave it alone.
TEST_F(DocumentTest, SettingsCommandsMarkTheTemplateModified)
{
    const struct {
        UINT nCommand;
        const char* call;  // "" : no dialog
        bool bModified;
    } cases[] = {
        {ID_QV_TEMPLATE_PROPERTIES, "properties", true},
        {ID_QV_MATCH_PAPER, "paper", true},
        {ID_QV_TRAY_MATCH, "trays", true},
        {ID_QV_IMPOSITION, "imposition", true},
        {ID_QV_REPETITION, "repetition", true},
        {ID_QV_EXPORT_IMAGES, "images", false},
        {ID_QV_BATCH_TIFF, "tiff", false},
        {ID_QV_EXPORT_HTML, "html", false},
        {ID_QV_PACKAGE_SAVE, "package", false},
        {ID_QV_SEND_EMAIL, "", false},
    };
    SettingsHooks hooks;
    // The recording hooks of the fixture are put back when this leaves scope. The settings hooks
    // are a local object and must not stay in the global slot.
    ScopedRestore<CQuorvantisDocHooks*> docSlot(&SetQuorvantisDocHooks, &hooks, &m_hooks);
    CQuorvantisDoc* pDoc = Open(SaveFixture("t.kbt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCommand);
        hooks.calls.clear();
        // Cleared before each command, or the flag set by one case would hide a missing one in the
        // next.
        pDoc->SetModifiedFlag(FALSE);
        EXPECT_TRUE(pDoc->OnCmdMsg(c.nCommand, CN_COMMAND, nullptr, nullptr));
        // An empty name stands for an empty list: the command has to be handled without any hook
        // being called.
        EXPECT_EQ(hooks.calls, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        EXPECT_EQ(pDoc->IsModified() != FALSE, c.bModified);
    }

    // Security asks for the permit password first: refused, no dialog.
    ProtectPrinting(pDoc->GetTemplate());
    hooks.calls.clear();
    pDoc->SetModifiedFlag(FALSE);
    {
        CUiScript script(Unexpected());
        // The prompt is refused, as by Cancel. The security dialog must then not be reached, so
        // the list of calls stays empty.
        TheTemplatePromptHooks().pfnAskPassword = [](UINT, CString&) -> BOOL { return FALSE; };
        pDoc->OnCmdMsg(ID_QV_SECURITY, CN_COMMAND, nullptr, nullptr);
        EXPECT_TRUE(hooks.calls.empty());
        TheTemplatePromptHooks().pfnAskPassword = [](UINT, CString& strTyped) -> BOOL {
            strTyped = u"letmein";
            return TRUE;
        };
        pDoc->OnCmdMsg(ID_QV_SECURITY, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(hooks.calls, std::vector<std::string>{"security"});
        // The flag was cleared before the refused attempt, so only the accepted dialog can have
        // set it.
        EXPECT_TRUE(pDoc->IsModified());
    }
    delete pDoc;
    EXPECT_TRUE(m_unexpected.empty());
}

// ---- Passwords without a person to ask

TEST_F(DocumentTest, BatchRunRefusesProtectedPrintingAndLogsIt)
{
    TheTemplatePromptHooks().pfnAskPassword = &CountingPrompt::Ask;
    CountingPrompt::nAsked = 0;
    const std::string path = SaveFixture("guarded.kbt", 1, &ProtectPrinting);
    CQuorvantisDoc* pDoc = Open(path);
    // No script exists yet, so nobody could answer a dialog and the document counts as a batch
    // run.
    ASSERT_TRUE(pDoc->IsBatchPrint());
    CPXTabPageView view;
    view.SetPrintDocument(pDoc);
    // Nobody to ask: the job does not start, no dialog, and the log says why.
    TheTemplatePromptHooks() = {};
    // The application's own prompts replace the counting one, so the refusal and its log lines
    // come from the code that a real batch run uses.
    InstallTemplatePrompts();
    {
        LogCapture log;
        // A refusal must come back as a failed preparation and not as a dialog that would wait for
        // ever with nobody there.
        EXPECT_FALSE(view.PreparePrintState(1));
        EXPECT_TRUE(LogCapture::Has("permit password", "batch run")) << (log.lines.empty() ? "" : log.lines[0]);
        EXPECT_TRUE(LogCapture::Has("permit password", "not started"));
    }

    // With someone to ask: asked once for the job, then remembered; a template that allows
    // printing asks nothing.
    TheTemplatePromptHooks().pfnAskPassword = &CountingPrompt::Ask;
    {
        CUiScript script(Unexpected());
        // While a script is alive there is someone to answer, so the same document is no longer a
        // batch run.
        EXPECT_FALSE(pDoc->IsBatchPrint());
        EXPECT_TRUE(view.PreparePrintState(1));
        // Prepared a second time for the same document; the count of one below shows that the
        // password was remembered.
        EXPECT_TRUE(view.PreparePrintState(1));
    }
    EXPECT_EQ(CountingPrompt::nAsked, 1);
    // The remembered password is wiped first, so the next success can only come from printing
    // being allowed, and not from the earlier answer.
    pDoc->GetTemplate().GetTemplateProperty().PermitPasswordText.Empty();
    pDoc->GetTemplate().GetTemplateProperty().AllowPrint = 1;
    EXPECT_TRUE(view.PreparePrintState(1));
    EXPECT_EQ(CountingPrompt::nAsked, 1);
    // The view is detached before the document is deleted, or it would be left with a pointer to
    // freed memory.
    view.SetPrintDocument(nullptr);
    delete pDoc;

    // An open password is not asked in a batch run either: the open fails, logged with the file.
    const std::string locked = SaveFixture("locked.kbt", 1, &ProtectOpening);
    LogCapture log;
    CQuorvantisDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(W(locked)));
    EXPECT_TRUE(LogCapture::Has(locked, "open password"));
    EXPECT_EQ(CountingPrompt::nAsked, 1);
    // A file that was refused for its password is not damaged, so it must stay under its own name
    // and not be moved aside.
    EXPECT_TRUE(fs::exists(locked));
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(DocumentTest, PasswordDialogsAnswerTheTemplatePrompts)
{
    InstallTemplatePrompts();
    const struct {
        const char* title;
        const char* typed;
        bool bAccepted;
    } cases[] = {
        {"Permit Password", "letmein", true},
        {"Permit Password", "wrong", false},
        {"Document Password", "letmein", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.typed);
        CExtTabModelManager tmpl;
        // Both protections are set in every case, so the caption check shows that each question
        // brings up its own dialog.
        ProtectPrinting(tmpl);
        ProtectOpening(tmpl);
        CUiScript script(Unexpected());
        // The step fills in the real dialog: it checks the caption, types the password and presses
        // OK, all while the check below is waiting in its modal loop.
        script.RunDialog([&c](CDialog& dlg) {
            CString strCaption;
            dlg.GetWindowText(strCaption);
            EXPECT_EQ(U8(strCaption), c.title);
            dlg.SetDlgItemText(CTemplatePasswordDlg::IDC_PASSWORD_EDIT, W(c.typed));
            dlg.OnOK();
        });
        // Only a wrong password is followed by a message box.
        if (!c.bAccepted)
            script.AnswerMessageBox(IDOK);
        // The title chooses the check to call: the open password or the permit password.
        const bool bOpen = std::string(c.title) == "Document Password";
        EXPECT_EQ(bOpen ? tmpl.CheckTemplatePassword(u"t.kbt") : tmpl.CheckOperationPassword(), c.bAccepted ? TRUE : FALSE);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(m_unexpected.empty());
}

// ---- The publication package

std::string PkRun(const QString& program, const QStringList& args, int* pnExit = nullptr)
{
    // Runs a tool and returns its standard output followed by its error output, so a failed
    // expectation can show both. A crash gives exit code -1, which no expected result matches.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (pnExit)
        *pnExit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
}

TEST_F(DocumentTest, PublicationPackageOfTemplateAndData)
{
    const std::string tmplPath = SaveFixture("card.kbt");
    CQuorvantisDoc* pDoc = Open(tmplPath);
    const std::string zipPath = m_dir / "ship/card.zip";
    fs::create_directories(m_dir / "ship");
    {
        CUiScript script(Unexpected());
        script.AnswerFileDialog(W(zipPath));
        EXPECT_TRUE(pDoc->OnCmdMsg(ID_QV_PACKAGE_SAVE, CN_COMMAND, nullptr, nullptr));
    }
    // An outside tool reads the archive, so a mistake shared by the package writer and its own
    // reader would still be found.
    int nExit = -1;
    const std::string listing = PkRun(QStringLiteral("zipinfo"), {QString::fromStdString(zipPath)}, &nExit);
    EXPECT_EQ(nExit, 0) << listing;
    EXPECT_NE(listing.find("2 files"), std::string::npos) << listing;
    size_t nDeflated = 0;
    // In a zipinfo listing "defN" marks an entry packed with normal deflate. Two of them mean that
    // both files are compressed and not merely stored.
    for (size_t at = listing.find("defN"); at != std::string::npos; at = listing.find("defN", at + 1))
        ++nDeflated;
    EXPECT_EQ(nDeflated, 2u) << listing;
    EXPECT_NE(listing.find("card.kbt"), std::string::npos);
    EXPECT_NE(listing.find("data.csv"), std::string::npos);

    // Unpacking twice overwrites the files in "Publication/".
    for (int nRound = 0; nRound < 2; ++nRound) {
        CUiScript script(Unexpected());
        script.AnswerFileDialog(W(zipPath));
        EXPECT_TRUE(pDoc->OnCmdMsg(ID_QV_PACKAGE_OPEN, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(ReadText(m_dir / "ship/Publication/card.kbt"), ReadText(tmplPath));
        EXPECT_EQ(ReadText(m_dir / "ship/Publication/data.csv"), ReadText(m_dir / "data.csv"));
        // The text put here is meant to be longer than the packed file. If the second round wrote
        // over it without cutting it off, its tail would remain and the comparison would fail.
        WriteText(m_dir / "ship/Publication/data.csv", "changed, and longer than the packed data file was");
    }
    delete pDoc;
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(DocumentTest, PublicationPackageFailures)
{
    CString strError;
    CPackageEntryList entries;
    // With no entries the package is refused before the target matters.
    EXPECT_FALSE(WritePackage(W(m_dir / "none.zip"), entries, strError));
    EXPECT_EQ(U8(strError), "No files need to create zip file!");

    // An unreadable source fails the package and keeps the earlier file of that name.
    const std::string zipPath = m_dir / "p.zip";
    WriteText(zipPath, "earlier");
    // The readable file comes first, so the failure on the missing one happens when the package is
    // already under way.
    entries.push_back(std::make_unique<CPackageEntry>(CPackageEntry{0, W(m_dir / "data.csv"), u"data.csv"}));
    entries.push_back(std::make_unique<CPackageEntry>(CPackageEntry{0, W(m_dir / "missing.csv"), u"missing.csv"}));
    EXPECT_FALSE(WritePackage(W(zipPath), entries, strError));
    // The list is emptied even when the package fails, which is why an entry has to be added again
    // for the next call.
    EXPECT_TRUE(entries.empty());
    EXPECT_NE(U8(strError).find("missing.csv"), std::string::npos) << U8(strError);
    EXPECT_EQ(ReadText(zipPath), "earlier");
    // Neither a half-written package nor its .part file may be left beside the earlier one.
    EXPECT_EQ(FolderListing(m_dir.path()).count("p.zip.part"), 0u);

    entries.push_back(std::make_unique<CPackageEntry>(CPackageEntry{0, W(m_dir / "data.csv"), u"data.csv"}));
    EXPECT_FALSE(WritePackage(W(m_dir / "no/such/folder/p.zip"), entries, strError));
    EXPECT_NE(U8(strError).find("We can't create the zip file. ["), std::string::npos);

    // An empty name has a code of its own. A file that does not exist and a file that is no
    // archive share the other one.
    const struct {
        std::string zip;
        const char* code;
    } cases[] = {{"", "ZIP_INPUT_FILE_EMPTY"}, {m_dir / "absent.zip", "ZIP_OPEN_FAILED"}, {m_dir / "data.csv", "ZIP_OPEN_FAILED"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(ExtractPackage(W(c.zip), W(m_dir / "out/"), CString(), strError)) << c.zip;
        EXPECT_EQ(U8(strError), c.code) << c.zip;
    }
}

TEST_F(DocumentTest, UnpackingWritesNothingOutsideTheTarget)
{
    // Hostile names and a link, as another zip tool may write them.
    const std::string zipPath = m_dir / "hostile.zip";
    // Only ok.txt and sub/deep.txt are plain names. The others climb up with "..", start at the
    // root, or use a backslash or a drive letter. The upper 16 bits of the attributes hold the
    // Unix mode, and 0o120777 makes lnk a symbolic link to /tmp; the entry after it has a path
    // that leads through that link.
    const std::string script = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], "w")
for name in ["../x", "/abs", "a/../../b", "..\\y", "C:/z", "ok.txt", "sub/deep.txt"]:
    z.writestr(name, "data of " + name)
link = zipfile.ZipInfo("lnk")
link.external_attr = (0o120777 << 16)
z.writestr(link, "/tmp")
z.writestr("lnk/through.txt", "through the link")
z.close()
)";
    int nExit = -1;
    const std::string out = PkRun(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromStdString(script), QString::fromStdString(zipPath)}, &nExit);
    ASSERT_EQ(nExit, 0) << out;
    const std::string target = m_dir / "box/in";
    fs::create_directories(m_dir / "box");
    // Taken after the box folder is made, so anything new in the listing can only come from the
    // unpacking.
    const auto before = FolderListing(m_dir.path());
    CString strError;
    // The call still reports success: the unusual entries do not stop the plain ones from being
    // unpacked.
    EXPECT_TRUE(ExtractPackage(W(zipPath), W(target), CString(), strError)) << U8(strError);
    EXPECT_EQ(FolderListing(m_dir.path()), before);
    // The target is a folder inside box, so an entry that climbs one level would appear here as a
    // second name.
    EXPECT_EQ(FolderListing(m_dir / "box"), std::set<std::string>{"in"});
    EXPECT_FALSE(fs::exists("/abs"));
    EXPECT_EQ(ReadText(target + "/ok.txt"), "data of ok.txt");
    EXPECT_EQ(ReadText(target + "/sub/deep.txt"), "data of sub/deep.txt");
    EXPECT_FALSE(fs::is_symlink(target + "/lnk"));
    // A file of this name may exist in /tmp for other reasons, so its content is compared as well.
    EXPECT_FALSE(fs::exists("/tmp/through.txt") && ReadText("/tmp/through.txt") == "through the link");
    for (const auto& entry : fs::recursive_directory_iterator(target))
        EXPECT_FALSE(entry.is_symlink()) << entry.path();
}

TEST_F(DocumentTest, UnpacksArchiveWithoutFolderEntries)
{
    fs::create_directories(m_dir / "tree/one/two");
    WriteText(m_dir / "tree/top.txt", "top");
    WriteText(m_dir / "tree/one/two/leaf.txt", "leaf");
    // One long run of the same letter packs very small, so here the unpacked data is many times
    // larger than the packed input.
    WriteText(m_dir / "tree/one/mid.txt", std::string(300000, 'm'));
    QProcess zip;
    zip.setWorkingDirectory(QString::fromStdString(m_dir / "tree"));
    // The -D option leaves out entries for folders, so the unpacking has to create one and one/two
    // from the file paths. Working inside the tree keeps the stored names relative to it.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-D"), QString::fromStdString(m_dir / "tree.zip"), QStringLiteral(".")});
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);
    CString strError;
    EXPECT_TRUE(ExtractPackage(W(m_dir / "tree.zip"), W(m_dir / "copy/"), CString(), strError)) << U8(strError);
    EXPECT_EQ(ReadText(m_dir / "copy/top.txt"), "top");
    EXPECT_EQ(ReadText(m_dir / "copy/one/two/leaf.txt"), "leaf");
    EXPECT_EQ(ReadText(m_dir / "copy/one/mid.txt"), std::string(300000, 'm'));
}

}  // namespace

// The permit password in front of printing and preview: a template that allows its preview
// previews unasked; Cancel in the password dialog shows no box, a wrong password only the
// dialog's own; a print started from the allowed preview still asks.
TEST_F(DocumentTest, PermitPasswordAtPrintAndPreview)
{
    CQuorvantisDoc* pDoc = Open(SaveFixture("guarded.kbt", 1, &ProtectPrinting));
    CPXTabPageView view;
    view.SetPrintDocument(pDoc);
    // Static because the prompt has to be a plain function pointer, and only a lambda that
    // captures nothing converts to one.
    static int s_nAsked = 0;
    static const char16_t* s_pszTyped = nullptr;  // null: Cancel
    TheTemplatePromptHooks() = {};
    InstallTemplatePrompts();
    // Only the password question is replaced, after the installation; the application's other
    // prompts stay in force, so the message about a wrong password is the real one.
    TheTemplatePromptHooks().pfnAskPassword = [](UINT, CString& strTyped) -> BOOL {
        ++s_nAsked;
        if (!s_pszTyped)
            return FALSE;
        strTyped = s_pszTyped;
        return TRUE;
    };
    // The messages expected of each case also set how many boxes are answered, and the list is
    // compared whole. A cancelled prompt must therefore give an empty list, while a wrong password
    // gives exactly one text.
    const struct {
        const char* name;
        bool bPreview;
        int nAllowPreview;
        const char16_t* pszTyped;
        int nAsked;
        std::vector<std::string> messages;
        bool bOptionsShown;
    } cases[] = {
        {"print, cancelled", false, 0, nullptr, 1, {}, false},
        {"print, wrong", false, 0, u"wrong", 1, {"Password error, please obtain the correct password associated personnel!"}, false},
        {"preview, cancelled", true, 0, nullptr, 1, {}, false},
        {"preview allowed", true, 1, nullptr, 0, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pDoc->GetTemplate().GetTemplateProperty().AllowPreview = c.nAllowPreview;
        s_nAsked = 0;
        s_pszTyped = c.pszTyped;
        bool bOptionsShown = false;
        CUiScript script(Unexpected());
        for (size_t i = 0; i < c.messages.size(); ++i)
            script.AnswerMessageBox(IDOK);
        if (c.bPreview) {
            // The options dialog is scripted only where the preview may open; if it came up in a
            // cancelled case, the script would report it as unexpected.
            if (c.bOptionsShown)
                script.RunDialog([&](CDialog& d) {
                    bOptionsShown = true;
                    d.EndDialog(IDCANCEL);
                });
            // The call is judged by what it brought up: the count of questions, the messages and
            // the options dialog.
            view.OnFilePrintPreviewChecked();
        } else {
            EXPECT_FALSE(view.PreparePrintState(0));
        }
        EXPECT_EQ(s_nAsked, c.nAsked);
        std::vector<std::string> messages;
        for (const CString& m : script.m_messages)
            messages.push_back(U8(m));
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(bOptionsShown, c.bOptionsShown);
    }
    // Printing from the preview is printing: asked.
    s_nAsked = 0;
    // The last case left the preview allowed, and that permission must not carry over: the print
    // asks once, and Cancel stops it.
    s_pszTyped = nullptr;
    {
        CUiScript script(Unexpected());
        EXPECT_FALSE(view.PreparePrintState(0));
    }
    EXPECT_EQ(s_nAsked, 1);
    view.SetPrintDocument(nullptr);
    delete pDoc;
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}
