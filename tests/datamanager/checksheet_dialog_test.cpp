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

class CsDlgScript : public CUiScript {
public:
    CsDlgScript() : CUiScript([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); }) {}
};

void CsDlgWaitForImport(CCheckSheetImportDlg& dlg)
{
    QElapsedTimer t;
    t.start();
    while (dlg.IsImporting() && t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    QCoreApplication::processEvents();
}

std::string CsDlgCustomers(int n)
{
    std::string s = "<caca><checksheets>";
    for (int i = 0; i < n; ++i)
        s += "<checksheet><CISNO>C" + std::to_string(i) + "</CISNO></checksheet>";
    return s + "</checksheets></caca>";
}

const char* const kCsDlgSheet =
    "<caca><checksheets><checksheet><CISNO>客户号</CISNO>"
    "<busi-daikuan1><tab1><lists><list><a>名称</a></list></lists></tab1></busi-daikuan1>"
    "</checksheet></checksheets></caca>";

class CheckSheetDialog : public testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        WriteText(m_folder / "checksheet.xml", kCsDlgSheet);
    }
    // Runs the dialog: fn works it and ends it.
    INT_PTR Run(CCheckSheetImportDlg& dlg, CsDlgScript& script, std::function<void(CCheckSheetImportDlg&)> fn)
    {
        script.RunDialog([fn](CDialog& d) { fn(static_cast<CCheckSheetImportDlg&>(d)); });
        return dlg.DoModal();
    }
    TempFolder m_folder;
};

TEST_F(CheckSheetDialog, ADataFileNamesTheCheckSheetBesideItAndTheDatabase)
{
    CCheckSheetImportDlg dlg;
    dlg.m_strDatabase = u"/typed/by/hand.mdb";
    dlg.TakeDataFile(CString::FromUtf8(m_folder / "0601.xml"));
    EXPECT_EQ(dlg.m_strCheckSheet, CString::FromUtf8(m_folder / "checksheet.xml"));
    EXPECT_EQ(dlg.m_strDatabase, CString::FromUtf8(m_folder / "0601.mdb"));
    CCheckSheetImportDlg other;
    other.TakeDataFile(u"/no/such/x.xml.d/0601.xml");
    EXPECT_EQ(other.m_strCheckSheet, u"");
    EXPECT_EQ(other.m_strDatabase, u"/no/such/x.xml.d/0601.mdb");
    other.m_strCheckSheet = u"/kept.xml";
    other.TakeDataFile(u"/in/a.dat");
    EXPECT_EQ(other.m_strCheckSheet, u"/kept.xml");
    EXPECT_EQ(other.m_strDatabase, u"");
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
        d.OnOpenTable();
    });
    EXPECT_EQ(nResult, IDOK);
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(script.m_messages[0], u"Import data over.\r\n (2) Records, Failed (0) Records, Total (2) Records.");
    EXPECT_EQ(dlg.m_strTable, CheckSheetImport::kMainTable);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "d.mdb"));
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
        EXPECT_EQ(d.GetDlgItemText(CCheckSheetImportDlg::IDC_CS_DATABASE), u"");
        // A task holds the import: Begin is refused and nothing is written.
        ASSERT_TRUE(CheckSheetImportGate().TryEnter());
        script.AnswerMessageBox(IDOK);
        d.SetDlgItemText(CCheckSheetImportDlg::IDC_CS_DATABASE, CString::FromUtf8(m_folder / "n.mdb"));
        d.OnBegin();
        EXPECT_FALSE(d.IsImporting());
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
        d.OnCancel();
        EXPECT_FALSE(d.IsImporting());
    });
    EXPECT_FALSE(dlg.IsImporting());
    EXPECT_FALSE(CheckSheetImportGate().IsBusy());
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(std::string(script.m_messages[0].ToUtf8()).find("(3000) Records, Failed"), std::string::npos);
}

}  // namespace
