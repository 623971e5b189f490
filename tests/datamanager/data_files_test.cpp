// Data files as a user opens them in the data manager started by its own InitInstance, and the
// record window over them: what goes wrong past the chooser's preview, in a file changed while
// shown or in a query of the SQL pane is told, and the grid and its sort mark show the records
// as they are.
#include "dmresource.h"
#include "frame.h"
#include "mainfrm.h"
#include "programfolders.h"
#include "tabrovaneapp.h"
#include "tabrovanedoc.h"
#include "tabrovaneview.h"
#include "uiscript.h"
#include "vdpdialogs.h"
#include "wnd_p.h"

#include "../support/tempfolder.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Turns the program's strings into std::string, so that find() and gtest's failure output work on
// plain UTF-8.
std::string Df8(const CString& s) { return s.ToUtf8(); }

void DfWrite(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the next command reads them. An existing file is replaced, which the tests of a
    // changed file rely on.
    std::ofstream(path, std::ios::binary) << bytes;
}

void DfPump()
{
    // Several rounds, because handling one event may queue another that is handled in a later
    // round.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A text of a header and n good records, then the tail.
std::string DfRecords(int n, const std::string& tail)
{
    std::string s = "Id,Name,City\n";
    for (int i = 1; i <= n; ++i)
        s += std::to_string(i) + ",Name " + std::to_string(i) + ",City\n";
    return s + tail;
}

// Runs the real start of the program against a temporary folder. Tests queue their answers in a
// CUiScript first and then send the menu command, which uses up the answers while it runs. m_dir
// is declared before m_app and so outlives it.
class DataFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The widgets made by InitInstance need the Qt application, and the module folder has to
        // point to the test's folder before the start looks anything up in it.
        ui::EnsureApplication();
        SetModuleFolder(CString::FromUtf8(m_dir.path()));
        {
            // The first start's questions (language, Create or Open Database) are cancelled.
            CUiScript script([](const CString&) {});
            ASSERT_TRUE(m_app.InitInstance());
        }
        m_pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        // A null frame ends SetUp here, so the test bodies use m_pFrame without checking it.
        ASSERT_NE(m_pFrame, nullptr);
    }
    void TearDown() override
    {
        // Closing may ask something. This script ignores it, where the tests' own scripts would
        // report a failure.
        CUiScript quiet([](const CString&) {});
        m_app.CloseAllDocuments(FALSE);
        // gtest runs TearDown even after a fatal failure in SetUp, so the main window may be
        // missing.
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
        // The window is destroyed by now, so the pointer is cleared before ExitInstance can see
        // it.
        m_app.m_pMainWnd = nullptr;
        m_app.ExitInstance();
        SetModuleFolder(CString());
    }
    // The source chooser takes the file as the user types it and its preview allows OK.
    static void ChooseFile(CUiScript& script, const std::string& path)
    {
        // The lambda runs later, when a command opens the chooser, so it holds its own copy of the
        // path. The cast relies on the connection chooser being the next widget dialog to open.
        script.RunWidgetDialog([path](QDialog& d) {
            auto& dlg = static_cast<CLNVDPConnectDlg&>(d);
            dlg.SetFile(QString::fromStdString(path));
            // The preview is refreshed directly, so the state of the OK button is settled before
            // it is tested.
            dlg.RefreshPreview();
            QPushButton* pOk = dlg.m_pButtons->button(QDialogButtonBox::Ok);
            // A click on a disabled button does nothing in Qt and would leave the dialog open. The
            // chooser's own error text is printed to explain such a case.
            EXPECT_TRUE(pOk->isEnabled()) << dlg.GetError().toStdString();
            pOk->click();
        });
    }
    // Null when no view is active or it is of another type, so callers assert on the result first.
    CTabrovaneView* ActiveView() const { return dynamic_cast<CTabrovaneView*>(m_pFrame->GetActiveView()); }

    TempFolder m_dir;
    CTabrovaneApp m_app;
    CMainFrame* m_pFrame = nullptr;
};

// Files whose first records preview well and that fail further on.
struct LateFault {
    // Serves both as the file's name in the test folder and as the trace label of the case.
    const char* name;
    std::string bytes;
    const char* told;  // what the message says, besides the file
};

std::vector<LateFault> LateFaults()
{
    return {
        {"ragged.csv", DfRecords(120, "121,Name,City,Extra,More\n"), "at line 122"},
        {"cut.csv", DfRecords(200, "201,\"Name 201"), "not closed, from line 202"},
    };
}

TEST_F(DataFiles, AFileThatFailsPastThePreviewSaysWhyWhenOpened)
{
    for (const LateFault& c : LateFaults()) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir / c.name;
        DfWrite(path, c.bytes);
        // The callback gets whatever the queued answers don't cover, so a dialog or message too
        // many fails the test.
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
        // The chooser's answer comes first and the message box's second, in the order in which the
        // command asks for them.
        ChooseFile(script, path);
        script.AnswerMessageBox(IDOK);
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        DfPump();
        // Nothing pending means that both the chooser and the message box really appeared.
        EXPECT_EQ(script.Pending(), 0u);
        // Fatal, because the next line reads the first message.
        ASSERT_EQ(script.m_messages.size(), 1u);
        const std::string text = Df8(script.m_messages[0]);
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        // The failed opening must not leave an empty child window behind.
        EXPECT_TRUE(m_pFrame->GetChildFrames().empty());
    }
}

TEST_F(DataFiles, ConnectingAWindowToAFileThatFailsLaterSaysWhy)
{
    const std::string good = m_dir / "good.csv";
    DfWrite(good, DfRecords(3, ""));
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
        ChooseFile(script, good);
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        DfPump();
    }
    CTabrovaneView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    // Three rows show that the good file is loaded, so the commands below work on a window that
    // has records.
    ASSERT_EQ(pView->GetGrid().GetRowCount(), 3);
    for (const LateFault& c : LateFaults()) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir / c.name;
        DfWrite(path, c.bytes);
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
        ChooseFile(script, path);
        script.AnswerMessageBox(IDOK);
        // Unlike File Open, this command gives the active window another source. The same window
        // goes through both faults and then has to take the good file again.
        m_pFrame->SendMessage(WM_COMMAND, dm::ID_DB_CONNECT);
        DfPump();
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(script.m_messages.size(), 1u);
        const std::string text = Df8(script.m_messages[0]);
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
    }
    // A good file connects again without a word.
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
    ChooseFile(script, good);
    m_pFrame->SendMessage(WM_COMMAND, dm::ID_DB_CONNECT);
    DfPump();
    EXPECT_TRUE(script.m_messages.empty());
    EXPECT_EQ(pView->GetGrid().GetRowCount(), 3);
    // Rows count from 0 and the file's columns from 1, so cell (2, 2) is the Name of the third
    // record.
    EXPECT_EQ(Df8(pView->GetCellText(2, 2)), "Name 3");
}

// A text of n records whose names start with the word.
std::string DfNames(int n, const std::string& word)
{
    // The numbers start at 0, so a record's number equals its row in the grid: row 99999 holds
    // "Other 99999" after the rewrite.
    std::string s = "Id,Name\n";
    for (int i = 0; i < n; ++i)
        s += std::to_string(i) + "," + word + " " + std::to_string(i) + "\n";
    return s;
}

TEST_F(DataFiles, ALargeFileChangedWhileShownIsToldOnceAndConnectsAgainWithItsNewRecords)
{
    // Over 1 MiB: the grid reads each record from the file when it draws it.
    const std::string path = m_dir / "large.csv";
    // A five-digit record such as "12345,Name 12345" takes 17 bytes with its line end, so 100000
    // records come to well over 1.5 million bytes. "Other" is one byte longer than "Name", so
    // after the rewrite record 5000 starts 5000 bytes further on.
    DfWrite(path, DfNames(100000, "Name"));
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
        ChooseFile(script, path);
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        DfPump();
    }
    CTabrovaneView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetGrid().GetRowCount(), 100000);
    QTableView* pGrid = pView->GetGrid().GetView();
    ASSERT_NE(pGrid, nullptr);
    // Grabbing paints the grid, so the first records are drawn from the file while it is still
    // unchanged.
    pGrid->grab();
    // Another program writes the file anew; the user scrolls on.
    DfWrite(path, DfNames(100000, "Other"));
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
        script.AnswerMessageBox(IDOK);
        // Row 5000 was not in view before, so painting it needs records of the rewritten file.
        pGrid->scrollTo(pGrid->model()->index(5000, 2));
        pGrid->grab();
        DfPump();
        // A second jump to undrawn rows meets the same changed file. It must not bring a second
        // message, for which no answer is queued.
        pGrid->scrollTo(pGrid->model()->index(9000, 2));
        pGrid->grab();
        DfPump();
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(script.m_messages.size(), 1u);
        const std::string text = Df8(script.m_messages[0]);
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("has changed since its records were loaded"), std::string::npos) << text;
    }
    // Connected again, the window shows the file as it is now.
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
    ChooseFile(script, path);
    m_pFrame->SendMessage(WM_COMMAND, dm::ID_DB_CONNECT);
    DfPump();
    // Painting again would raise the message once more if the window still held on to the old
    // state of the file.
    pGrid->grab();
    DfPump();
    EXPECT_TRUE(script.m_messages.empty());
    EXPECT_EQ(Df8(pView->GetCellText(99999, 2)), "Other 99999");
}

// The column the header marks and its direction ("-" for none), with the first record.
std::string DfMarkAndFirst(CTabrovaneView& view)
{
    // Gives strings such as "1 up 1z": sorted ascending by section 1, which is column A, with the
    // first record holding 1 and z.
    const QHeaderView* pHeader = view.GetGrid().GetView()->horizontalHeader();
    std::string mark = "-";
    if (pHeader->isSortIndicatorShown())
        mark = std::to_string(pHeader->sortIndicatorSection()) +
               (pHeader->sortIndicatorOrder() == Qt::AscendingOrder ? " up" : " down");
    return mark + " " + Df8(view.GetCellText(0, 1)) + Df8(view.GetCellText(0, 2));
}

TEST_F(DataFiles, TheHeadersSortMarkGoesWhenTheRecordsAreOrderedOtherwise)
{
    const std::string path = m_dir / "codes.csv";
    DfWrite(path, "A,B\n2,x\n1,z\n3,y\n");
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
        ChooseFile(script, path);
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        DfPump();
    }
    CTabrovaneView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    // Ascending by A brings the record 1,z to the top, although the file starts with 2,x.
    pView->OnHeaderClick(1);
    EXPECT_EQ(DfMarkAndFirst(*pView), "1 up 1z");
    {
        // The Sort dialog orders by B, descending.
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
        script.RunWidgetDialog([](QDialog& d) {
            auto& dlg = static_cast<CLNVDPConditionDlg&>(d);
            // The second argument 1 selects descending order, as the comment on the dialog's step
            // says. B then runs z, y, x.
            dlg.AddRow(QStringLiteral("B"), 1);
            dlg.m_pButtons->button(QDialogButtonBox::Ok)->click();
        });
        m_pFrame->SendMessage(WM_COMMAND, dm::ID_DB_SORT);
        EXPECT_EQ(script.Pending(), 0u);
    }
    // 1,z is first in this order as well as in the one before, so here it is the missing mark that
    // tells the two apart.
    EXPECT_EQ(DfMarkAndFirst(*pView), "- 1z");
    // A's first click sorts it ascending again.
    pView->OnHeaderClick(1);
    EXPECT_EQ(DfMarkAndFirst(*pView), "1 up 1z");
    pView->OnHeaderClick(1);
    // A second click on the same header turns the order round, and 3,y comes first.
    EXPECT_EQ(DfMarkAndFirst(*pView), "1 down 3y");
    // Another file comes unsorted and unmarked.
    const std::string other = m_dir / "other.csv";
    DfWrite(other, "A,B\n5,q\n4,r\n");
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
    ChooseFile(script, other);
    m_pFrame->SendMessage(WM_COMMAND, dm::ID_DB_CONNECT);
    DfPump();
    EXPECT_EQ(DfMarkAndFirst(*pView), "- 5q");
}

TEST_F(DataFiles, AnExportOfALargeFileChangedSinceItWasReadFailsAndWritesNothing)
{
    const std::string path = m_dir / "large.csv";
    DfWrite(path, DfNames(100000, "Name"));
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
        ChooseFile(script, path);
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        DfPump();
    }
    ASSERT_NE(ActiveView(), nullptr);
    // Rewritten after loading, with no repaint in between, so it is the export itself that has to
    // notice the change.
    DfWrite(path, DfNames(100000, "Other"));
    struct Case {
        UINT nCommand;
        const char* name;
    };
    for (const Case& c : {Case{dm::ID_EXPORT_TEXT, "out.txt"}, Case{dm::ID_EXPORT_EXCEL, "out.xlsx"}}) {
        SCOPED_TRACE(c.name);
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
        // The target is asked for first and the failure told afterwards, so the answers are queued
        // in that order.
        script.AnswerFileDialog(CString::FromUtf8(m_dir / c.name));
        script.AnswerMessageBox(IDOK);
        m_pFrame->SendMessage(WM_COMMAND, c.nCommand);
        DfPump();
        EXPECT_EQ(script.Pending(), 0u);
        // More than one message would pass here. The first has to name the cause.
        ASSERT_FALSE(script.m_messages.empty());
        const std::string text = Df8(script.m_messages[0]);
        EXPECT_NE(text.find("has changed since its records were loaded"), std::string::npos) << text;
        // A refused export must not leave an empty or half-written file under the chosen name.
        EXPECT_FALSE(std::filesystem::exists(m_dir / c.name));
    }
}

TEST_F(DataFiles, ARefusedQueryOfTheSqlPaneSaysWhyAndTheRecordsStay)
{
    const std::string path = m_dir / "people.csv";
    DfWrite(path, "Name,City\nAnna,Oslo\nBen,Rome\n");
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
        ChooseFile(script, path);
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        DfPump();
    }
    CTabrovaneView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    CEdit* pEdit = m_pFrame->GetSqlEdit();
    ASSERT_NE(pEdit, nullptr);
    // The text that belongs to the records shown. After a refusal the pane has to go back to it.
    const CString strBefore = pEdit->GetWindowText();
    struct Case {
        const char16_t* typed;
        const char* told;
    };
    // The first query fails on a misspelled column, in the engine's words. The second is no query
    // but a change to the data, and its message has to name the statement.
    const Case cases[] = {
        {u"SELECT Nmae FROM people", "no such column: Nmae"},
        {u"DELETE FROM people", "DELETE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Df8(c.typed));
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
        script.AnswerMessageBox(IDOK);
        pEdit->SetWindowText(c.typed);
        // Called directly on the view, without the pane's button, so the message has arrived by
        // the time the call returns.
        pView->ApplyCustomSQL();
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_NE(Df8(script.m_messages[0]).find(c.told), std::string::npos) << Df8(script.m_messages[0]);
        EXPECT_EQ(pEdit->GetWindowText(), strBefore);
        EXPECT_EQ(pView->GetGrid().GetRowCount(), 2);
        // The second record is still Ben: the refused statement neither emptied nor reordered the
        // grid.
        EXPECT_EQ(Df8(pView->GetCellText(1, 1)), "Ben");
    }
    // A query the engine takes says nothing.
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Df8(s); });
    pEdit->SetWindowText(u"SELECT City FROM people WHERE Name = 'Ben'");
    pView->ApplyCustomSQL();
    EXPECT_TRUE(script.m_messages.empty());
    EXPECT_EQ(pView->GetGrid().GetRowCount(), 1);
    // The query selects City alone, so City moves from column 2 to column 1.
    EXPECT_EQ(Df8(pView->GetCellText(0, 1)), "Rome");
}

}  // namespace
