// The data windows as the programs reach them from their own start-up: the processor's data
// centre on the template's record groups and its whole road from a template without data to the
// second record on the screen; the data manager's records preview and import.
#include "veskoui_support.h"

#include "../support/xdisplay_tools.h"

#include "vdpdialogs.h"

#include "datagrids.h"
#include "dmresource.h"
#include "dockpane.h"
#include "exchangefielddlg.h"
#include "languagedlg.h"
#include "mainframe.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "processorapp.h"
#include "pxtabpageview.h"
#include "programfolders.h"
#include "quorvantisdoc.h"
#include "quorvantisview.h"
#include "registry.h"
#include "tabrovaneapp.h"
#include "tabrovanedoc.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QCheckBox>

#include <sqlite3.h>

#include <vector>

using namespace vui;

namespace {

// Starts the two programs as whole applications and drives them with the command messages their
// windows handle. ProgramFolders first moves the settings, data and module folders to a temporary
// place, so it has to exist before an application does and outlive it. The processor tests save a
// template, open it in the started frame, send commands and read the current record back from the
// document. Dialogs open inside SendMessage, so a DialogAnswer or CUiScript has to be ready before
// the command goes out. The tests on a real X display also compare the pixels on the screen with a
// fresh drawing.
class RoadEnvironment : public ::testing::Environment {
public:
    // The application object has to exist before a program makes its main window, and environments
    // are set up ahead of the first test.
    void SetUp() override { ui::EnsureApplication(); }
};
const auto* const kRoadEnv = ::testing::AddGlobalTestEnvironment(new RoadEnvironment);

// Settings and data of the test alone.
class ProgramFolders {
public:
    // The old settings root is read before it is replaced, because the destructor puts it back.
    // The language is stored last, once the new roots are in force.
    ProgramFolders()
    {
        m_strOldSettings = GetSettingsRoot();
        SetSettingsRoot(W(m_dir / "config"));
        SetDataRoot(W(m_dir / "data"));
        SetModuleFolder(W(m_dir.path()));
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
    }
    // This body runs before m_dir is destroyed, so no root still points to the folder when it
    // goes. Only the settings root was saved; the other two are reset to empty.
    ~ProgramFolders()
    {
        SetModuleFolder(CString());
        SetDataRoot(CString());
        SetSettingsRoot(m_strOldSettings);
    }
    // Public because the tests also put their own data files and the saved template here.
    TempFolder m_dir;

private:
    CString m_strOldSettings;
};

// The processor as its start-up makes it, with a template of one page whose text shows the
// Name field.
class ProcessorRoad : public ::testing::Test {
protected:
    // A fixed screen size gives the frame the same room on every machine. It is a static setting,
    // so TearDown takes it back with 0, 0.
    void SetUp() override { quorvantis::CMainFrame::SetScreenSizeForTests(1920, 1080); }
    // Takes the program down from the inside out: the documents while their frame still exists,
    // then the window, then ExitInstance, and last the application object. The pointer is null
    // when a test was skipped or failed before Start, and then only the screen size is reset.
    void TearDown() override
    {
        if (m_pApp) {
            m_pApp->CloseAllDocuments(FALSE);
            if (m_pApp->m_pMainWnd)
                m_pApp->m_pMainWnd->DestroyWindow();
            m_pApp->m_pMainWnd = nullptr;
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        quorvantis::CMainFrame::SetScreenSizeForTests(0, 0);
    }
    // Makes the application only now, so a test can prepare its files first. The registry key is
    // set before the profile value is written, as the value is stored under that key, and both
    // come before InitInstance.
    CWnd* Start()
    {
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
        m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
        // On a screen the first start asks for the user's information: it is closed.
        CUiScript script([](const CString&) {});
        // One answer is prepared, and it cancels the dialog. The script ends with this function,
        // so a test can make its own afterwards.
        script.RunDialog([](CDialog& d) { d.EndDialog(IDCANCEL); });
        // ASSERT_TRUE cannot stand in a function that returns a value. The callers check the
        // returned frame for null instead.
        EXPECT_TRUE(m_pApp->InitInstance());
        return m_pApp->m_pMainWnd;
    }
    // The page's text shows the Name field; a shape below it is bound to each further field.
    std::string SaveTemplate(bool bData, const std::string& data = SamplePath(),
                             const std::vector<const char16_t*>& bound = {})
    {
        // Builds the template with the program's own model classes, saves it as card.kbt and
        // returns the path. A second call in the same test would write over the first file.
        CExtTabModelManager tmpl;
        auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"One"));
        CFODrawShape* pShape = pPage->AddNewShape(2, CRect(20, 20, 500, 80));
        EXPECT_NE(pShape, nullptr);
        if (pShape) {
            pShape->SetCaption(u"Dear [Name]");
            pShape->SetWithLabel(1);
            pShape->SetPropFloat(P_ID_FONT_POINTSIZE, 24.0f);
        }
        // The bound shapes start below the text, which ends at 80. Each is 40 high and they stand
        // 50 apart, so the first covers 100 to 140, the next begins at 150, and none overlap.
        int y = 100;
        for (const char16_t* field : bound) {
            CFODrawShape* pBound = pPage->AddNewShape(3, CRect(20, y, 500, y + 40));
            EXPECT_NE(pBound, nullptr);
            if (!pBound)
                break;
            // Comes before the two calls below, which fill in the binding's kind and its field.
            AddBindingProperties(pBound);
            pBound->SetPropInt(P_ID_EXT_BIND_DATA, kBindField);
            pBound->SetPropString(P_ID_BIND_FIELD, field);
            y += 50;
        }
        // Without data the template is saved with no connection, for the test that connects it
        // through the dialog.
        if (bData) {
            EXPECT_TRUE(tmpl.AddDataConnection(W(data)));
        }
        const std::string path = m_folders.m_dir / "card.kbt";
        EXPECT_TRUE(tmpl.SaveToFile(W(path))) << U8(tmpl.GetFileError());
        return path;
    }
    CQuorvantisDoc* Open(const std::string& path)
    {
        // Null when the file does not open or opens as another kind of document, which the tests
        // check before going on.
        return dynamic_cast<CQuorvantisDoc*>(m_pApp->OpenDocumentFile(W(path)));
    }
    // Records are counted from 0, and the design view has -1. It shows no record, so the name is
    // then empty.
    std::string CurrentName(CQuorvantisDoc& doc)
    {
        CExtTabModelManager& model = doc.GetTemplate();
        const int nGroup = doc.GetCurrentRecordGroup();
        return nGroup < 0 ? std::string() : U8(model.GetRecordFieldValue(nGroup, u"Name"));
    }

    // Declared before the application, so it is built first and destroyed last.
    ProgramFolders m_folders;
    std::unique_ptr<CProcessorApp> m_pApp;
};

TEST_F(ProcessorRoad, DataViewerMarksTheShownRecordAndADoubleClickShowsAnother)
{
    CWnd* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisDoc* pDoc = Open(SaveTemplate(true));
    ASSERT_NE(pDoc, nullptr);
    pFrame->SendMessage(WM_COMMAND, 32788);  // Next Record: the first
    pFrame->SendMessage(WM_COMMAND, 32788);  // and the second
    // The template opens in the design view at -1, so two steps lead to 0 and then to 1.
    ASSERT_EQ(pDoc->GetCurrentRecordGroup(), 1);

    CUiScript script([](const CString& step) { ADD_FAILURE() << U8(step); });
    DialogAnswer centre("vdpDataCenter", [&](QDialog& d) {
        auto& dlg = static_cast<CLNVDPDataCenterDlg&>(d);
        CLNVDPRecordModel& model = dlg.m_pGrid->GetModel();
        // ASSERT_EQ leaves only this lambda. The test itself goes on once the dialog has closed.
        ASSERT_EQ(model.rowCount(), 10);
        EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString().toStdString(), "Name");
        // A marked row has some background, whatever its colour. One cell, in column 2, is looked
        // at for the whole row.
        const auto marked = [&](int row) { return model.data(model.index(row, 2), Qt::BackgroundRole).isValid(); };
        EXPECT_TRUE(marked(1));
        EXPECT_FALSE(marked(0));
        // The signal is sent directly, without a mouse. Row 4 becomes the current record, and the
        // mark has to move there from row 1 while the dialog is still open.
        emit dlg.m_pGrid->doubleClicked(model.index(4, 1));
        EXPECT_EQ(pDoc->GetCurrentRecordGroup(), 4);
        EXPECT_TRUE(marked(4));
        EXPECT_FALSE(marked(1));
    });
    pFrame->SendMessage(WM_COMMAND, 32820);  // Data Viewer
    EXPECT_TRUE(centre.Answered());
    // The record chosen in the dialog stays current after it has closed.
    EXPECT_EQ(CurrentName(*pDoc), "Eva Lindqvist");
}

TEST_F(ProcessorRoad, FilterAndSortCommandsChangeTheTemplatesRecords)
{
    CWnd* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisDoc* pDoc = Open(SaveTemplate(true));
    ASSERT_NE(pDoc, nullptr);
    CUiScript script([](const CString& step) { ADD_FAILURE() << U8(step); });
    DialogAnswer filter("vdpFilterDialog", [](QDialog& d) {
        auto& dlg = static_cast<CLNVDPConditionDlg&>(d);
        dlg.AddRow(QStringLiteral("Amount"), CLNVDPConditionDlg::kGreater, QStringLiteral("100"));
        dlg.m_pButtons->button(QDialogButtonBox::Ok)->click();
    });
    pFrame->SendMessage(WM_COMMAND, 32822);  // Filter Condition
    EXPECT_TRUE(filter.Answered());
    DialogAnswer sort("vdpSortDialog", [](QDialog& d) {
        auto& dlg = static_cast<CLNVDPConditionDlg&>(d);
        dlg.AddRow(QStringLiteral("City"), 1);
        dlg.m_pButtons->button(QDialogButtonBox::Ok)->click();
    });
    pFrame->SendMessage(WM_COMMAND, 32821);  // Sort Condition
    EXPECT_TRUE(sort.Answered());
    CExtTabModelManager& model = pDoc->GetTemplate();
    // The sort keeps the filter of the command before it, so five of the ten records are left.
    ASSERT_EQ(model.GetRecordCount(), 5);
    std::string cities;
    for (int r = 0; r < 5; ++r)
        cities += (r ? "," : "") + U8(model.GetRecordFieldValue(r, u"City"));
    EXPECT_EQ(cities, "Tunis,Oslo,Osaka,Lyon,Leipzig");
    pFrame->SendMessage(WM_COMMAND, 32789);  // First record
    // Tunis is the last of the five cities in the alphabet, so the descending order puts its
    // record first.
    EXPECT_EQ(CurrentName(*pDoc), "Farid Haddad");
}

TEST_F(ProcessorRoad, DataCenterPaneShowsTheMainSourcesRecords)
{
    auto* pFrame = dynamic_cast<quorvantis::CMainFrame*>(Start());
    ASSERT_NE(pFrame, nullptr);
    CDockablePane* pPane = pFrame->GetPane(ID_PANE_DATA);
    ASSERT_NE(pPane, nullptr);
    // The test needs the pane on the screen, whichever way the start left it.
    if (!pPane->IsPaneVisible())
        pFrame->SendMessage(WM_COMMAND, ID_MF_DATA_CENTER);
    ASSERT_TRUE(pPane->IsPaneVisible());
    // The pane makes its content when it first shows.
    pFrame->ShowWindow(SW_SHOW);
    Pump(50);
    auto* pContent = dynamic_cast<CDataPreviewPane*>(pPane->GetContent());
    ASSERT_NE(pContent, nullptr);
    // Opened after the pane has its grid, so the grid has to take up the new document by itself.
    CQuorvantisDoc* pDoc = Open(SaveTemplate(true));
    ASSERT_NE(pDoc, nullptr);
    CRecordPreviewGrid& grid = pContent->GetGrid();
    EXPECT_EQ(grid.GetSource(), pDoc->GetTemplate().GetMainSource());
    EXPECT_EQ(grid.GetColumnCount(), 6);  // the index, then the fields
    EXPECT_EQ(grid.GetRowCount(), 10);
    // Closing the template empties it.
    pDoc->OnCloseDocument();
    // The source belongs to the template just closed, so a pointer kept in the grid would lead
    // nowhere.
    EXPECT_EQ(grid.GetSource(), nullptr);
}

TEST_F(ProcessorRoad, SourceExchangeChoosesAFileLikeTheSource)
{
    // The exchange writes over the data file: a copy of the sample here.
    const std::string data = m_folders.m_dir / "orders.csv";
    WriteText(data, ReadText(SamplePath()));
    const std::string other = m_folders.m_dir / "week2.csv";
    // Has the sample's five field names, so the exchange goes through without asking how the
    // fields pair up.
    WriteText(other, "Name,Order,Amount,City,Country\nKim Lee,B-1,10.00,Seoul,Korea\nLea Roth,B-2,20.00,Bern,Switzerland\n");
    CWnd* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisDoc* pDoc = Open(SaveTemplate(true, data));
    ASSERT_NE(pDoc, nullptr);
    CUiScript script([](const CString& step) { ADD_FAILURE() << U8(step); });
    script.AnswerFileDialog(W(other));
    pFrame->SendMessage(WM_COMMAND, 32793);  // Source Exchange
    // Nothing left waiting means that the chooser did open and took the prepared name.
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(pDoc->GetTemplate().GetRecordCount(), 2);
    EXPECT_EQ(U8(pDoc->GetTemplate().GetRecordFieldValue(1, u"Name")), "Lea Roth");
    // Cancelled, nothing changes.
    script.AnswerFileDialog(CString());
    pFrame->SendMessage(WM_COMMAND, 32793);
    EXPECT_EQ(pDoc->GetTemplate().GetRecordCount(), 2);

    // A file without the template's fields shows which, and the data stays.
    const std::string poor = m_folders.m_dir / "poor.csv";
    // Only two of the template's five fields are in this file.
    WriteText(poor, "Name,Order\nMo Chen,C-1\n");
    script.AnswerFileDialog(W(poor));
    std::vector<std::string> shown, pairs;
    script.RunDialog([&](CDialog& dlg) {
        if (auto* pFields = dynamic_cast<CExchangeFieldDlg*>(&dlg)) {
            for (INT_PTR i = 0; i < pFields->m_arTableFields.GetSize(); ++i)
                shown.push_back(U8(pFields->m_arTableFields[i]));
            // The count of the template's fields follows the names of the file's fields in one
            // list, which gives "Name", "Order", "5" below.
            shown.push_back(std::to_string(pFields->m_lstTemplateFields.GetCount()));
            // The grid pairs them: each file field beside the template's, then what the file lacks.
            CExchangeFieldGrid& grid = pFields->GetGrid();
            for (int r = 0; r < grid.GetRowCount(); ++r)
                pairs.push_back(U8(grid.GetItemText(r, 1)) + "=" + U8(grid.GetItemText(r, 2)));
        }
        dlg.EndDialog(IDOK);
    });
    pFrame->SendMessage(WM_COMMAND, 32793);
    EXPECT_EQ(shown, (std::vector<std::string>{"Name", "Order", "5"}));
    // Column 1 holds the template's field and column 2 the file's. Amount, City and Country have
    // nothing beside them, as the file lacks them.
    EXPECT_EQ(pairs, (std::vector<std::string>{"Name=Name", "Order=Order", "Amount=", "City=", "Country="}));
    // Closing the dialog with OK does not bring the poor file in: the two records of the second
    // file are still there, with Kim Lee first.
    ASSERT_EQ(pDoc->GetTemplate().GetRecordCount(), 2);
    EXPECT_EQ(U8(pDoc->GetTemplate().GetRecordFieldValue(0, u"Name")), "Kim Lee");
}

// A template bound to fields its data lacks: a job names them, once, before it starts; No stops
// it, Yes goes on to the preview's options.
TEST_F(ProcessorRoad, AJobFromDataLackingABoundFieldNamesItFirst)
{
    CWnd* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // The sample has Order and City but neither Ticket nor Seat. Ticket is bound twice, and the
    // message gives "Seat.#1" as plain [Seat].
    CQuorvantisDoc* pDoc = Open(SaveTemplate(true, SamplePath(), {u"Order", u"Ticket", u"City", u"Seat.#1", u"Ticket"}));
    ASSERT_NE(pDoc, nullptr);
    struct Case {
        int nAnswer;
        bool bGoesOn;
    };
    for (const Case& c : {Case{IDNO, false}, Case{IDYES, true}}) {
        SCOPED_TRACE(c.nAnswer);
        std::vector<std::string> unexpected;
        // Steps nobody prepared for are collected here and checked after the command, so the
        // failure can show the first of them.
        CUiScript script([&](const CString& step) { unexpected.push_back(U8(step)); });
        script.AnswerMessageBox(c.nAnswer);
        // The options get an answer only in the Yes case. Should they open after No, they would
        // land in the list of unexpected steps.
        bool bOptions = false;
        if (c.bGoesOn)
            script.RunDialog([&](CDialog& d) {
                bOptions = true;
                d.EndDialog(IDCANCEL);
            });
        pFrame->SendMessage(WM_COMMAND, ID_PX_FILE_PRINT_PREVIEW);
        // A single message, although two fields are missing and one of them is bound twice.
        ASSERT_EQ(script.m_messages.size(), 1u);
        const std::string told = U8(script.m_messages[0]);
        EXPECT_NE(told.find("[Ticket], [Seat]"), std::string::npos) << told;
        EXPECT_EQ(told.find("[Order]"), std::string::npos) << told;
        EXPECT_EQ(bOptions, c.bGoesOn);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(unexpected.empty()) << unexpected.front();
    }
}

TEST_F(ProcessorRoad, DatabaseExchangeAsksForATableTheNewFileHas)
{
    const auto make = [](const std::string& path, const char* table, const char* names) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The text holds two statements, and sqlite3_exec runs them one after the other.
        const std::string sql = std::string("CREATE TABLE ") + table + " (Name TEXT, City TEXT); INSERT INTO " + table +
                                " VALUES " + names;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    const std::string first = m_folders.m_dir / "first.db", second = m_folders.m_dir / "second.db";
    // The two files name their tables differently, so the template's table is not found in the
    // second one and the program has to ask.
    make(first, "people", "('Ann', 'Oslo')");
    make(second, "clients", "('Kai', 'Rome'), ('Lou', 'Lima')");
    CWnd* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisDoc* pDoc = Open(SaveTemplate(true, first));
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->GetTemplate().GetRecordCount(), 1);
    CUiScript script([](const CString& step) { ADD_FAILURE() << U8(step); });
    script.AnswerFileDialog(W(second));
    std::vector<std::string> offered;
    script.RunDialog([&](CDialog& dlg) {
        auto* pSelect = dynamic_cast<CSelectTableDlg*>(&dlg);
        ASSERT_NE(pSelect, nullptr);
        for (INT_PTR i = 0; i < pSelect->m_arCandidates.GetSize(); ++i)
            offered.push_back(U8(pSelect->m_arCandidates[i]));
        // Stands for the user's choice: the name goes into the dialog's member, and IDOK confirms
        // it.
        pSelect->m_strTableName = u"clients";
        dlg.EndDialog(IDOK);
    });
    pFrame->SendMessage(WM_COMMAND, 32793);  // Source Exchange
    // Only the tables of the new file are offered; people, the table used until now, is not among
    // them.
    EXPECT_EQ(offered, (std::vector<std::string>{"clients"}));
    EXPECT_EQ(U8(pDoc->GetTemplate().GetMainTableName()), "clients");
    ASSERT_EQ(pDoc->GetTemplate().GetRecordCount(), 2);
    EXPECT_EQ(U8(pDoc->GetTemplate().GetRecordFieldValue(1, u"Name")), "Lou");
}

// ---- On a real screen

// The canvas drawn afresh, as the screen shows it after a full repaint. (The repaint that
// follows a record move by itself is the canvas's own matter.)
QImage FreshGrab(CView* pView)
{
    // A view of another class is grabbed as it stands, without being marked for repainting first.
    if (auto* pCanvasView = dynamic_cast<CQuorvantisView*>(pView)) {
        // The flag is passed by its address, so it needs a variable of its own.
        const BOOL bRecalc = TRUE;
        pCanvasView->InvalidateDocRect(TRUE, TRUE, &bRecalc);
    }
    // Gives the repaint asked for above time to happen before the canvas is grabbed.
    xdisplay::Pump(300);
    return pView->GetWidget()->grab().toImage();
}

class XDisplayDataRoad : public ProcessorRoad {
protected:
    // The checks come before the base class sets up, and GTEST_SKIP returns at once. TearDown runs
    // even so and finds no application to close.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        // Both are ImageMagick commands; the test is skipped when either is not on the path.
        for (const char* tool : {"import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ProcessorRoad::SetUp();
    }
};

TEST_F(XDisplayDataRoad, SourceConnectionThenNextRecordShowsTheSecondRecord)
{
    CWnd* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // Saved without data, so the connection can only come from the dialog below.
    CQuorvantisDoc* pDoc = Open(SaveTemplate(false));
    ASSERT_NE(pDoc, nullptr);
    QWidget* pWindow = pFrame->GetWidget();
    // The native handle is null until the window has been created, so it is tested before its
    // exposure is asked for.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    xdisplay::Pump(300);
    auto* pFrameWnd = dynamic_cast<CFrameWnd*>(pFrame);
    ASSERT_NE(pFrameWnd, nullptr);
    CView* pView = pFrameWnd->GetActiveFrame()->GetActiveView();
    ASSERT_NE(pView, nullptr);
    QWidget* pCanvas = pView->GetWidget();
    const QImage design = FreshGrab(pView);

    // Source Connection: the file typed, comma and header row, OK once the preview shows.
    DialogAnswer connect("vdpConnectDialog", [](QDialog& d) {
        auto& dlg = static_cast<CLNVDPConnectDlg&>(d);
        QTest::keyClicks(dlg.m_pFile, QString::fromStdString(SamplePath()));
        dlg.m_pSeparator->setCurrentIndex(1);
        // A click on a box that is already ticked would clear it.
        if (!dlg.m_pHeader->isChecked())
            QTest::mouseClick(dlg.m_pHeader, Qt::LeftButton);
        // The preview follows the typing after a delay, so the ten rows are waited for. Clicking
        // OK earlier could meet a button that is still off.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return dlg.m_pGrid->GetModel().rowCount() == 10; }));
        EXPECT_EQ(dlg.m_pGrid->GetModel().data(dlg.m_pGrid->GetModel().index(0, 0)).toString().toStdString(), "Ann Berg");
        QPushButton* pOk = dlg.m_pButtons->button(QDialogButtonBox::Ok);
        QTest::mouseClick(pOk, Qt::LeftButton);
    });
    pFrame->SendMessage(WM_COMMAND, 32783);
    ASSERT_TRUE(connect.Answered());
    ASSERT_EQ(pDoc->GetTemplate().GetRecordCount(), 10);
    // The connection keeps the design view; Next Record shows the first record, then the second.
    EXPECT_EQ(pDoc->GetCurrentRecordGroup(), -1);
    pFrame->SendMessage(WM_COMMAND, 32788);
    ASSERT_EQ(pDoc->GetCurrentRecordGroup(), 0);
    EXPECT_EQ(CurrentName(*pDoc), "Ann Berg");
    const QImage first = FreshGrab(pView);
    pFrame->SendMessage(WM_COMMAND, 32788);
    ASSERT_EQ(pDoc->GetCurrentRecordGroup(), 1);
    EXPECT_EQ(CurrentName(*pDoc), "Bruno Conti");

    // The screen shows the canvas as it draws the second record, which differs from the design.
    const QImage second = FreshGrab(pView);
    // Two comparisons are needed: the difference from the design shows that a record is drawn, and
    // the difference from the first shows that the canvas moved on.
    EXPECT_NE(second, design);
    EXPECT_NE(second, first);
    // The picture is taken from the whole screen, so the canvas's corner is turned into screen
    // coordinates.
    const QRect rc(pCanvas->mapToGlobal(QPoint(0, 0)), pCanvas->size());
    // The text "0" means that the screen and the grabbed canvas do not differ.
    EXPECT_EQ(xdisplay::ScreenDiff(second, rc, QString::fromStdString(m_folders.m_dir.path()), QStringLiteral("second")),
              QStringLiteral("0"));
}

// What the screen shows now of the view's canvas, taken before anything asks it to repaint.
QImage ScreenNow(CView* pView, const std::string& folder, const QString& tag)
{
    QWidget* w = pView->GetWidget();
    // Called only for the picture it leaves in the folder. The image passed in just has the right
    // size, its content does not matter, and the result is not used.
    xdisplay::ScreenDiff(QImage(w->size(), QImage::Format_RGB32), QRect(w->mapToGlobal(QPoint(0, 0)), w->size()),
                         QString::fromStdString(folder), tag);
    // The file name is built from the tag, so each picture of a test needs a tag of its own or it
    // would replace an earlier one.
    return QImage(QString::fromStdString(folder + "/" + tag.toStdString() + "_shot.png")).convertToFormat(QImage::Format_RGB32);
}

// How many pixels differ (all of them when the sizes do).
int PixelsApart(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    // Brought to one format first, so that the same colour gives the same pixel value whether it
    // comes from a file or from a grab.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            n += x.pixel(c, r) != y.pixel(c, r);
    return n;
}

TEST_F(XDisplayDataRoad, FilterAndSortShowTheirNewRecordAtOnce)
{
    CWnd* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisDoc* pDoc = Open(SaveTemplate(true));
    ASSERT_NE(pDoc, nullptr);
    QWidget* pWindow = pFrame->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    auto* pFrameWnd = dynamic_cast<CFrameWnd*>(pFrame);
    ASSERT_NE(pFrameWnd, nullptr);
    CView* pView = pFrameWnd->GetActiveFrame()->GetActiveView();
    ASSERT_NE(pView, nullptr);
    pFrame->SendMessage(WM_COMMAND, 32788);  // Next Record: the first
    pFrame->SendMessage(WM_COMMAND, 32788);  // and the second
    // The screen test starts from the second record, so a canvas that is not redrawn would go on
    // showing this name.
    ASSERT_EQ(CurrentName(*pDoc), "Bruno Conti");
    xdisplay::Pump(300);
    const std::string folder = m_folders.m_dir.path();
    const QImage bruno = ScreenNow(pView, folder, QStringLiteral("bruno"));

    // Each step: the dialog answered, the record the second group shows then, and the screen
    // (taken before any repaint is asked) is what a full repaint draws.
    CUiScript script([](const CString& step) { ADD_FAILURE() << U8(step); });
    struct Step {
        const char* dialog;
        UINT nCommand;
        QString field;
        // A comparison for the filter, and for the sort the direction, where 1 is descending.
        int nOperator;
        QString value;
        const char* shown;
    };
    // The current record stays the second while the list changes under it. Over 100 the list
    // starts Ann Berg, Chloe Martin, so Chloe is shown; by city descending it starts Farid Haddad,
    // Ann Berg, so Ann is shown.
    const Step steps[] = {
        {"vdpFilterDialog", 32822, QStringLiteral("Amount"), CLNVDPConditionDlg::kGreater, QStringLiteral("100"), "Chloe Martin"},
        {"vdpSortDialog", 32821, QStringLiteral("City"), 1, QString(), "Ann Berg"},
    };
    QImage before = bruno;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dialog);
        DialogAnswer answer(step.dialog, [&](QDialog& d) {
            auto& dlg = static_cast<CLNVDPConditionDlg&>(d);
            dlg.AddRow(step.field, step.nOperator, step.value);
            dlg.m_pButtons->button(QDialogButtonBox::Ok)->click();
        });
        pFrame->SendMessage(WM_COMMAND, step.nCommand);
        ASSERT_TRUE(answer.Answered());
        EXPECT_EQ(pDoc->GetCurrentRecordGroup(), 1);
        EXPECT_EQ(CurrentName(*pDoc), step.shown);
        // Leaves time for the repaint that the command itself causes; the test asks for none
        // before the picture is taken.
        xdisplay::Pump(300);
        const QImage shown = ScreenNow(pView, folder, QString::fromLatin1(step.dialog));
        EXPECT_GT(PixelsApart(shown, before), 0) << "the screen kept the previous record";
        // FreshGrab forces a repaint, so it must come after ScreenNow. The other way round, a
        // canvas that had kept the old record would go unnoticed.
        EXPECT_EQ(PixelsApart(shown, FreshGrab(pView)), 0) << "the screen is not what a repaint draws";
        // The next step has to differ from this picture, not from the one taken at the start.
        before = shown;
    }
}

// ---- The data manager

class DataManagerRoad : public ::testing::Test {
protected:
    // The window is closed first, while the application still works. After a failed start there
    // may be no window, and only ExitInstance is left to do.
    void TearDown() override
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        m_app.ExitInstance();
    }
    // Built before the application and destroyed after it, so the program finds the test's folders
    // from its constructor on.
    ProgramFolders m_folders;
    CTabrovaneApp m_app;
};

TEST_F(DataManagerRoad, RecordsPreviewAndImportWorkOnAChosenFile)
{
    ASSERT_TRUE(m_app.InitInstance());
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(m_app.m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    CUiScript script([](const CString& step) { ADD_FAILURE() << U8(step); });
    DialogAnswer connect("vdpConnectDialog", [](QDialog& d) {
        auto& dlg = static_cast<CLNVDPConnectDlg&>(d);
        dlg.SetFile(QString::fromStdString(SamplePath()));
        // Refreshed by hand, so OK is already on when it is clicked on the next line.
        dlg.RefreshPreview();
        dlg.m_pButtons->button(QDialogButtonBox::Ok)->click();
    });
    // A new document asks for its source, so the answer above has to be ready by now.
    m_app.OnFileNew();
    ASSERT_TRUE(connect.Answered());
    ASSERT_EQ(pFrame->GetChildFrames().size(), 1u);
    DialogAnswer preview("vdpDataCenter", [](QDialog& d) {
        auto& dlg = static_cast<CLNVDPDataCenterDlg&>(d);
        EXPECT_EQ(dlg.m_pGrid->GetModel().rowCount(), 10);
        EXPECT_EQ(dlg.m_pGrid->GetModel().data(dlg.m_pGrid->GetModel().index(9, 0)).toString().toStdString(), "Jonas Weber");
    });
    pFrame->SendMessage(WM_COMMAND, dm::ID_DB_PREVIEW);
    EXPECT_TRUE(preview.Answered());
    // Import opens the active document's source once more.
    pFrame->SendMessage(WM_COMMAND, dm::ID_DB_IMPORT);
    ASSERT_EQ(pFrame->GetChildFrames().size(), 2u);
    // The import's window is the second one. It is also the active one, so the connect command
    // below works on this document.
    auto* pDoc = dynamic_cast<CTabrovaneDoc*>(pFrame->GetChildFrames()[1]->GetActiveDocument());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetSource().GetRecordCount(), 10);

    // Connect... chooses another source for the active document.
    const std::string other = m_folders.m_dir / "short.csv";
    WriteText(other, "Code;Label\n1;one\n2;two\n3;three\n");
    DialogAnswer reconnect("vdpConnectDialog", [&](QDialog& d) {
        auto& dlg = static_cast<CLNVDPConnectDlg&>(d);
        dlg.SetFile(QString::fromStdString(other));
        // Entry 2 is the semicolon, which this file uses in place of the sample's comma.
        dlg.m_pSeparator->setCurrentIndex(2);
        dlg.RefreshPreview();
        dlg.m_pButtons->button(QDialogButtonBox::Ok)->click();
    });
    pFrame->SendMessage(WM_COMMAND, dm::ID_DB_CONNECT);
    EXPECT_TRUE(reconnect.Answered());
    // The same document now has the new source; the pointer taken before the command is still used
    // to read it.
    EXPECT_EQ(U8(pDoc->GetSource().GetSourceName()), other);
    EXPECT_EQ(pDoc->GetSource().GetRecordCount(), 3);
    // Reading by the name Label also shows that the lines were split: cut at commas, the file
    // would have one field called "Code;Label".
    EXPECT_EQ(U8(pDoc->GetSource().GetItemRecord(2, CString(u"Label"))), "three");
}

}  // namespace
