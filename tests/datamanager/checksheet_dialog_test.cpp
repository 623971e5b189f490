// The check-sheet import dialog: its paths, Begin's refusals, a whole run and Cancel during one.
#include "checksheetimportdlg.h"
#include "importtask.h"
#include "registry.h"
#include "uiscript.h"
#include "wnd_p.h"

#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <filesystem>

namespace {

// The base class gets a handler that records a test failure with the text it is given. A test
// therefore queues an answer for each box or file dialog before the step that opens it.
class CsDlgScript : public CUiScript {
public:
    CsDlgScript() : CUiScript([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); }) {}
};

// Keeps the event loop turning while the import runs, for at most 60 seconds. Running out of time
// is not reported here; the caller's own expectations have to notice it.
void CsDlgWaitForImport(CCheckSheetImportDlg& dlg)
{
    QElapsedTimer t;
    t.start();
    while (dlg.IsImporting() && t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    // One more pass handles events that were queued just as the import ended, before the caller
    // looks at the controls.
    QCoreApplication::processEvents();
}

// Builds n customers that hold only CISNO, numbered from 0: n = 2 gives C0 and C1. The check sheet
// below defines CISNO, so these files raise no question about undefined fields.
std::string CsDlgCustomers(int n)
{
    std::string s = "<caca><checksheets>";
    for (int i = 0; i < n; ++i)
        s += "<checksheet><CISNO>C" + std::to_string(i) + "</CISNO></checksheet>";
    return s + "</checksheets></caca>";
}

// One main field and one section with a single tab. The section makes a table besides the main
// one, which the test of the table list needs to find more than one entry.
const char* const kCsDlgSheet =
    "<caca><checksheets><checksheet><CISNO>客户号</CISNO>"
    "<busi-daikuan1><tab1><lists><list><a>名称</a></list></lists></tab1></busi-daikuan1>"
    "</checksheet></checksheets></caca>";

class CheckSheetDialog : public testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        // Written beside the data files, because TakeDataFile looks for a file of this name in the
        // data file's folder.
        WriteText(m_folder / "checksheet.xml", kCsDlgSheet);
    }
    // Runs the dialog: fn works it and ends it.
    INT_PTR Run(CCheckSheetImportDlg& dlg, CsDlgScript& script, std::function<void(CCheckSheetImportDlg&)> fn)
    {
        // The work is queued before DoModal, which returns only when the dialog ends. So fn must
        // finish with a call that closes it, such as OnCancel or OnOpenTable. The cast holds
        // because the dialog run next is dlg itself.
        script.RunDialog([fn](CDialog& d) { fn(static_cast<CCheckSheetImportDlg&>(d)); });
        return dlg.DoModal();
    }
    TempFolder m_folder;
};

// TakeDataFile is called without a window here, so only the members change. A database typed
// earlier gives way to the name derived from the data file.
TEST_F(CheckSheetDialog, ADataFileNamesTheCheckSheetBesideItAndTheDatabase)
{
    CCheckSheetImportDlg dlg;
    dlg.m_strDatabase = u"/typed/by/hand.mdb";
    dlg.TakeDataFile(CString::FromUtf8(m_folder / "0601.xml"));
    EXPECT_EQ(dlg.m_strCheckSheet, CString::FromUtf8(m_folder / "checksheet.xml"));
    EXPECT_EQ(dlg.m_strDatabase, CString::FromUtf8(m_folder / "0601.mdb"));
    CCheckSheetImportDlg other;
    // The folder name contains ".xml" too, yet only the ending of the file name becomes ".mdb". No
    // check sheet lies there, so that path stays empty.
    other.TakeDataFile(u"/no/such/x.xml.d/0601.xml");
    EXPECT_EQ(other.m_strCheckSheet, u"");
    EXPECT_EQ(other.m_strDatabase, u"/no/such/x.xml.d/0601.mdb");
    // A data file that does not end in ".xml" gives no database name and clears the one before it,
    // while a check sheet already chosen stays.
    other.m_strCheckSheet = u"/kept.xml";
    other.TakeDataFile(u"/in/a.dat");
    EXPECT_EQ(other.m_strCheckSheet, u"/kept.xml");
    EXPECT_EQ(other.m_strDatabase, u"");
}

// Gives null when the control is missing or of another type.
CTextProgressCtrl* CsDlgBar(CCheckSheetImportDlg& d)
{
    return dynamic_cast<CTextProgressCtrl*>(d.GetDlgItem(CCheckSheetImportDlg::IDC_CS_PROGRESS));
}

// SendMessage returns after the handler has run, so the caller can check the result on the next
// line.
void CsDlgClick(CCheckSheetImportDlg& d, UINT nID)
{
    d.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
}

// The dialog opens with its note and Stop disabled; a browsed database that exists is refused,
// a browsed data file names the check sheet and the database; Begin refuses no database.
TEST_F(CheckSheetDialog, BrowsedPathsAndTheFirstState)
{
    WriteText(m_folder / "exists.mdb", "x");
    WriteText(m_folder / "d.xml", CsDlgCustomers(1));
    WriteText(m_folder / "other.xml", kCsDlgSheet);
    CsDlgScript script;
    CCheckSheetImportDlg dlg;
    Run(dlg, script, [&](CCheckSheetImportDlg& d) {
        EXPECT_EQ(d.GetWindowText(), u"Dremvo Import Data");
        CTextProgressCtrl* pBar = CsDlgBar(d);
        ASSERT_NE(pBar, nullptr);
        EXPECT_EQ(pBar->GetBarText(), CCheckSheetImportDlg::kNoteText);
        int nLower = -1, nUpper = -1;
        pBar->GetRange(nLower, nUpper);
        // Packing both bounds into a point compares them in one expectation and prints both on
        // failure.
        EXPECT_EQ(CPoint(nLower, nUpper), CPoint(0, 200));
        EXPECT_FALSE(d.GetDlgItem(CCheckSheetImportDlg::IDC_CS_STOP)->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(CCheckSheetImportDlg::IDC_CS_BEGIN)->IsWindowEnabled());

        // The click opens the file dialog and then the refusal box before it returns, so both
        // answers must be queued first. The refused path is not put into the field.
        script.AnswerFileDialog(CString::FromUtf8(m_folder / "exists.mdb"));
        script.AnswerMessageBox(IDOK);
        CsDlgClick(d, CCheckSheetImportDlg::IDC_CS_BROWSE_DATABASE);
        EXPECT_EQ(d.GetDlgItemText(CCheckSheetImportDlg::IDC_CS_DATABASE), u"");
        script.AnswerFileDialog(CString::FromUtf8(m_folder / "new.mdb"));
        CsDlgClick(d, CCheckSheetImportDlg::IDC_CS_BROWSE_DATABASE);
        EXPECT_EQ(d.GetDlgItemText(CCheckSheetImportDlg::IDC_CS_DATABASE), CString::FromUtf8(m_folder / "new.mdb"));

        script.AnswerFileDialog(CString::FromUtf8(m_folder / "d.xml"));
        CsDlgClick(d, CCheckSheetImportDlg::IDC_CS_BROWSE_DATAFILE);
        EXPECT_EQ(d.GetDlgItemText(CCheckSheetImportDlg::IDC_CS_DATAFILE), CString::FromUtf8(m_folder / "d.xml"));
        EXPECT_EQ(d.GetDlgItemText(CCheckSheetImportDlg::IDC_CS_SHEET), CString::FromUtf8(m_folder / "checksheet.xml"));
        EXPECT_EQ(d.GetDlgItemText(CCheckSheetImportDlg::IDC_CS_DATABASE), CString::FromUtf8(m_folder / "d.mdb"));
        script.AnswerFileDialog(CString::FromUtf8(m_folder / "other.xml"));
        CsDlgClick(d, CCheckSheetImportDlg::IDC_CS_BROWSE_SHEET);
        EXPECT_EQ(d.GetDlgItemText(CCheckSheetImportDlg::IDC_CS_SHEET), CString::FromUtf8(m_folder / "other.xml"));

        // Browsing the data file had filled in d.mdb. Only the control is emptied, so Begin has to
        // take the path from there.
        d.SetDlgItemText(CCheckSheetImportDlg::IDC_CS_DATABASE, u"");
        script.AnswerMessageBox(IDOK);
        d.OnBegin();
        EXPECT_FALSE(d.IsImporting());
        d.OnCancel();
    });
    ASSERT_EQ(script.m_messages.size(), 2u);
    EXPECT_EQ(script.m_messages[0], CCheckSheetImportDlg::kNewNameText);
    EXPECT_EQ(script.m_messages[1], CCheckSheetImportDlg::kNewNameText);
}

// A data file or check sheet that cannot be read, or a data file without customers, ends the
// run with its message before any database is made.
TEST_F(CheckSheetDialog, UnreadableInputEndsTheRunBeforeTheDatabase)
{
    // A null entry stands for the good default, so each row breaks one file alone.
    const struct {
        const char* pszData;
        const char* pszSheet;
        const char16_t* pszMessage;
    } rows[] = {
        {"<caca><checksheets>", nullptr, u"打开数据文件失败，请检查文件是否存在或者已经打开。"},
        {"<caca><checksheets></checksheets></caca>", nullptr, u"数据文件中，没有任何的信息。"},
        {nullptr, "<caca><checksheets>", u"打开格式文件失败，请检查文件是否存在或者已经打开。"},
    };
    int nRow = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(nRow);
        // Each row has its own file name, so a database left by one row could not be mistaken for
        // that of the next.
        const std::string name = "f" + std::to_string(nRow++);
        WriteText(m_folder / (name + ".xml"), r.pszData ? r.pszData : CsDlgCustomers(1));
        WriteText(m_folder / "checksheet.xml", r.pszSheet ? r.pszSheet : kCsDlgSheet);
        CsDlgScript script;
        CCheckSheetImportDlg dlg;
        Run(dlg, script, [&](CCheckSheetImportDlg& d) {
            script.AnswerMessageBox(IDOK);
            d.TakeDataFile(CString::FromUtf8(m_folder / (name + ".xml")));
            // TakeDataFile sets the members; this copies them into the controls before Begin.
            d.UpdateData(FALSE);
            d.OnBegin();
            CsDlgWaitForImport(d);
            EXPECT_TRUE(d.GetDlgItem(CCheckSheetImportDlg::IDC_CS_BEGIN)->IsWindowEnabled());
            d.OnCancel();
        });
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(script.m_messages[0], CString(r.pszMessage));
        EXPECT_FALSE(std::filesystem::exists(m_folder / (name + ".mdb")));
    }
}

// Stop ends the run before the next customer; the counts so far are told and the tables offered.
TEST_F(CheckSheetDialog, StopTellsTheCountsReached)
{
    // Enough customers that the run should still be under way when Stop is clicked.
    WriteText(m_folder / "d.xml", CsDlgCustomers(3000));
    CsDlgScript script;
    CCheckSheetImportDlg dlg;
    CString strFirst;
    Run(dlg, script, [&](CCheckSheetImportDlg& d) {
        script.AnswerMessageBox(IDOK);
        d.TakeDataFile(CString::FromUtf8(m_folder / "d.xml"));
        d.UpdateData(FALSE);
        d.OnBegin();
        QElapsedTimer t;
        t.start();
        // Stop opens disabled, so the click has to wait until the running import enables it.
        while (!d.GetDlgItem(CCheckSheetImportDlg::IDC_CS_STOP)->IsWindowEnabled() && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_FALSE(d.GetDlgItem(CCheckSheetImportDlg::IDC_CS_BEGIN)->IsWindowEnabled());
        CsDlgClick(d, CCheckSheetImportDlg::IDC_CS_STOP);
        CsDlgWaitForImport(d);
        EXPECT_TRUE(d.GetDlgItem(CCheckSheetImportDlg::IDC_CS_BEGIN)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(CCheckSheetImportDlg::IDC_CS_STOP)->IsWindowEnabled());
        // The tables of the stopped run are offered; without a selection Open takes the first.
        auto* pTables = dynamic_cast<CComboBox*>(d.GetDlgItem(CCheckSheetImportDlg::IDC_CS_TABLES));
        ASSERT_NE(pTables, nullptr);
        ASSERT_GT(pTables->GetCount(), 1);
        CString strSelected;
        pTables->GetLBText(pTables->GetCurSel(), strSelected);
        EXPECT_EQ(strSelected, CheckSheetImport::kMainTable);
        // The first entry is noted and the selection cleared, so that OnOpenTable has to fall back
        // on index 0. The name is kept outside the lambda for the check after the dialog has
        // closed.
        pTables->GetLBText(0, strFirst);
        pTables->SetCurSel(-1);
        d.OnOpenTable();
    });
    EXPECT_EQ(dlg.m_strTable, strFirst);
    ASSERT_EQ(script.m_messages.size(), 1u);
    const std::string text = script.m_messages[0].ToUtf8();
    // How many customers get in before Stop takes effect varies from run to run. The start of the
    // text, the failures and the total are therefore checked exactly, and the count only for not
    // being 3000.
    EXPECT_EQ(text.find("Import data over.\r\n ("), 0u) << text;
    EXPECT_NE(text.find(") Records, Failed (0) Records, Total (3000) Records."), std::string::npos) << text;
    EXPECT_EQ(text.find("(3000) Records, Failed"), std::string::npos) << text;
}

TEST_F(CheckSheetDialog, ImportsThenOffersTheNewTables)
{
    WriteText(m_folder / "d.xml", CsDlgCustomers(2));
    CsDlgScript script;
    CCheckSheetImportDlg dlg;
    const INT_PTR nResult = Run(dlg, script, [&](CCheckSheetImportDlg& d) {
        script.AnswerMessageBox(IDOK);
        d.TakeDataFile(CString::FromUtf8(m_folder / "d.xml"));
        d.UpdateData(FALSE);
        d.OnBegin();
        CsDlgWaitForImport(d);
        EXPECT_EQ(CsDlgBar(d)->GetBarText(), u"成功：数据已经导入，您可以开始数据打印了。");
        // The bar ends at the number of customers, 2, and no longer has the upper bound of 200 it
        // opened with.
        EXPECT_EQ(CsDlgBar(d)->GetPos(), 2);
        EXPECT_TRUE(d.GetDlgItem(CCheckSheetImportDlg::IDC_CS_BEGIN)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(CCheckSheetImportDlg::IDC_CS_STOP)->IsWindowEnabled());
        // The main table is already selected after a run, so opening it ends the dialog with IDOK
        // and that name.
        d.OnOpenTable();
    });
    EXPECT_EQ(nResult, IDOK);
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(script.m_messages[0], u"Import data over.\r\n (2) Records, Failed (0) Records, Total (2) Records.");
    EXPECT_EQ(dlg.m_strTable, CheckSheetImport::kMainTable);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "d.mdb"));
    // The gate is shared by the whole process. A run that kept it would make later imports wait or
    // be refused.
    EXPECT_FALSE(CheckSheetImportGate().IsBusy());
}

TEST_F(CheckSheetDialog, BeginRefusesAnExistingDatabaseAndARunningImport)
{
    WriteText(m_folder / "d.xml", CsDlgCustomers(1));
    WriteText(m_folder / "d.mdb", "older");
    CsDlgScript script;
    CCheckSheetImportDlg dlg;
    Run(dlg, script, [&](CCheckSheetImportDlg& d) {
        script.AnswerMessageBox(IDOK);
        d.TakeDataFile(CString::FromUtf8(m_folder / "d.xml"));
        d.UpdateData(FALSE);
        d.OnBegin();
        EXPECT_FALSE(d.IsImporting());
        // The refusal also empties the field, so the user has to give a new name.
        EXPECT_EQ(d.GetDlgItemText(CCheckSheetImportDlg::IDC_CS_DATABASE), u"");
        // A task holds the import: Begin is refused and nothing is written.
        ASSERT_TRUE(CheckSheetImportGate().TryEnter());
        script.AnswerMessageBox(IDOK);
        d.SetDlgItemText(CCheckSheetImportDlg::IDC_CS_DATABASE, CString::FromUtf8(m_folder / "n.mdb"));
        d.OnBegin();
        EXPECT_FALSE(d.IsImporting());
        // Undoes TryEnter above; otherwise the gate would stay held for the tests that follow.
        CheckSheetImportGate().Leave();
        d.OnCancel();
    });
    ASSERT_EQ(script.m_messages.size(), 2u);
    EXPECT_EQ(script.m_messages[0], CCheckSheetImportDlg::kNewNameText);
    EXPECT_EQ(std::string(script.m_messages[1].ToUtf8()).find("Another import is running"), 0u);
    EXPECT_EQ(ReadText(m_folder / "d.mdb"), "older");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "n.mdb"));
}

TEST_F(CheckSheetDialog, CancelDuringAnImportStopsItAndWaitsForTheThread)
{
    WriteText(m_folder / "d.xml", CsDlgCustomers(3000));
    CsDlgScript script;
    CCheckSheetImportDlg dlg;
    Run(dlg, script, [&](CCheckSheetImportDlg& d) {
        script.AnswerMessageBox(IDOK);
        d.TakeDataFile(CString::FromUtf8(m_folder / "d.xml"));
        d.UpdateData(FALSE);
        d.OnBegin();
        EXPECT_TRUE(d.IsImporting());
        // Nothing pumps events between this call and the next check, so OnCancel itself must wait
        // until the import has ended.
        d.OnCancel();
        EXPECT_FALSE(d.IsImporting());
    });
    EXPECT_FALSE(dlg.IsImporting());
    EXPECT_FALSE(CheckSheetImportGate().IsBusy());
    ASSERT_EQ(script.m_messages.size(), 1u);
    // Cancel still tells the counts reached, and they must fall short of the 3000 customers.
    EXPECT_EQ(std::string(script.m_messages[0].ToUtf8()).find("(3000) Records, Failed"), std::string::npos);
}

}  // namespace
