// The processor as its own start-up puts it together, the bundled sample open: every command of
// the ribbon, the view's context menu, the status bar and the frame's keys does something, and
// the repaired paths reach their dialogs and the printer.
#include "processor_end.h"
#include "docdialogs.h"
#include "mainframe.h"
#include "processorapp.h"
#include "quorvantisdoc.h"
#include "quorvantisview.h"

#include "datagrids.h"
#include "dialogs/foimagepropdlg.h"
#include "picture/foimageshape.h"
#include "dialogs/focomponentsdlg.h"
#include "dockpane.h"
#include "exchangefielddlg.h"
#include "insertvardatadlg.h"
#include "pxrecordfilterdlg.h"
#include "pxsplitprintdlg.h"
#include "scripteditordlg.h"
#include "pxexportdialogs.h"
#include "languagedlg.h"
#include "forms/foeditboxshape.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "menu.h"
#include "print.h"
#include "programfolders.h"
#include "registry.h"
#include "reprintrecordsdlg.h"
#include "ribbon.h"
#include "shellopen.h"
#include "statusbar.h"
#include "systemconfig.h"
#include "uiscript.h"
#include "user/userinformation.h"
#include "userdlgs.h"
#include "wnd_p.h"

#include "../support/scoped_restore.h"
#include "../support/ribbon_commands.h"
#include "../support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <sqlite3.h>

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

// The processor started by its own InitInstance with the sample (copied beside its data) on
// the command line; settings, data and shell opens stay in the test's folder.
class ProcessorComposition : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        m_strOldSettings = GetSettingsRoot();
        SetSettingsRoot(Ws(m_dir / "config"));
        SetDataRoot(Ws(m_dir / "data"));
        SetModuleFolder(Ws(m_dir.path()));
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
        CMainFrame::SetScreenSizeForTests(1920, 1080);
        for (const char* name : {"sample.kbt", "sample.csv"})
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_dir / name);
        SetShellOpenHandler([this](const CString& strFile, const CString&) {
            m_opened.push_back(Cs8(strFile));
            return TRUE;
        });
    }
    void TearDown() override
    {
        EndProcessor(m_pApp);
        AfxSetPrintJobConfigure(nullptr);
        SetShellOpenHandler(nullptr);
        CMainFrame::SetScreenSizeForTests(0, 0);
        GetSystemConfig() = CSystemConfig();
        SetModuleFolder(CString());
        SetDataRoot(CString());
        SetSettingsRoot(m_strOldSettings);
        SignedInUserName().Empty();
        TheUserInformation().Clear();
    }
    // Started with the sample; the first start's User Information dialog is left to fn.
    CMainFrame* Start(std::function<void(CDialog&)> userInformation)
    {
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
        m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
        m_pApp->m_arguments = {Ws(m_dir / "sample.kbt")};
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog(std::move(userInformation));
        EXPECT_TRUE(m_pApp->InitInstance());
        EXPECT_EQ(script.Pending(), 0u) << "no first-start User Information dialog";
        Pump();
        return GetMainFrame();
    }
    // The program ends as at exit and starts again with the sample; nothing may ask.
    CMainFrame* Restart()
    {
        CUiScript quiet([](const CString&) {});
        m_pApp->CloseAllDocuments(FALSE);
        m_pApp->m_pMainWnd->DestroyWindow();
        m_pApp->m_pMainWnd = nullptr;
        m_pApp->ExitInstance();
        m_pApp.reset();
        TheUserInformation().Clear();
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->m_arguments = {Ws(m_dir / "sample.kbt")};
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        const size_t nSteps = m_steps.size();
        EXPECT_TRUE(m_pApp->InitInstance());
        EXPECT_EQ(m_steps.size(), nSteps) << m_steps.back();
        Pump();
        return GetMainFrame();
    }
    CQuorvantisView* View() const
    {
        CMainFrame* pFrame = GetMainFrame();
        CFrameWnd* pChild = pFrame ? pFrame->GetActiveFrame() : nullptr;
        return pChild ? dynamic_cast<CQuorvantisView*>(pChild->GetActiveView()) : nullptr;
    }
    CQuorvantisDoc* Doc() const
    {
        CQuorvantisView* pView = View();
        return pView ? dynamic_cast<CQuorvantisDoc*>(pView->GetDocument()) : nullptr;
    }

    TempFolder m_dir;
    CString m_strOldSettings;
    std::unique_ptr<CProcessorApp> m_pApp;
    std::vector<std::string> m_steps;
    std::vector<std::string> m_opened;
};

// ---- The command sweep

// What a command can change that the sweep sees: the documents, the view, the panes and
// windows, the files of the test's folder and the shell's opens.
std::string Observe(const ProcessorComposition& t, CQuorvantisView* pView, CQuorvantisDoc* pDoc,
                    const std::filesystem::path& dir, const std::vector<std::string>& opened)
{
    std::ostringstream out;
    CMainFrame* pFrame = GetMainFrame();
    (void)t;
    if (pFrame) {
        out << "active:" << static_cast<const void*>(pFrame->GetActiveFrame()) << ";";
        for (UINT nPane : {ID_PANE_TEMPLATES, ID_PANE_QUICK_HELP, ID_PANE_DATA})
            if (CDockablePane* p = pFrame->GetPane(nPane))
                out << "pane" << nPane << ":" << p->IsPaneVisible() << ";";
        if (CRibbonBar* pRibbon = pFrame->GetRibbon())
            out << "ribbon:" << pRibbon->IsMinimized() << pRibbon->IsBackstageVisible() << Cs8(pRibbon->GetTheme())
                << pRibbon->GetActiveCategory() << ";";
        if (QWidget* w = pFrame->GetWidget())
            out << "layout:" << w->layoutDirection() << ";";
    }
    if (pView) {
        const CSize zoom = pView->GetZoomPercent();
        out << "view:" << zoom.cx << "," << zoom.cy << " sel:" << pView->GetSelectionCount()
            << " page:" << static_cast<const void*>(pView->GetCurrentModel()) << ";";
    }
    if (pDoc)
        out << "doc:" << pDoc->GetCurrentRecordGroup() << " mod:" << pDoc->IsModified() << ";";
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << "window:" << w->windowTitle().toStdString() << ";";
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); it != std::filesystem::end(it); it.increment(ec))
        if (it->is_regular_file(ec))
            out << "file:" << it->path().string() << ":" << it->file_size(ec) << ";";
    out << "opened:" << opened.size() << ";";
    return out.str();
}

// The command's update handler, asked as a menu or ribbon item would be.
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

// The command's state as the ribbon and the menus show it: the update handler's answer, else
// enabled when some target of the route handles the command.
enum class CmdState { Enabled, DisabledByUpdate, NoHandler };
CmdState StateOf(CFrameWnd* pFrame, UINT nID)
{
    SweepCmdUI cmd;
    cmd.m_nID = nID;
    pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &cmd, nullptr);
    if (cmd.m_bEnableChanged)
        return cmd.m_bEnabled ? CmdState::Enabled : CmdState::DisabledByUpdate;
    cmd.DoUpdate(pFrame, TRUE);
    return cmd.m_bEnabled ? CmdState::Enabled : CmdState::NoHandler;
}

// Commands whose work the sweep cannot see, with what they do instead.
const std::map<UINT, const char*> kOutsideTheSweep = {
    {57665, "Exit ends the program"},
    {32838, "Language at Startup only clears the stored language for the next start"},
    {32780, "Close All closes the sample the sweep goes on with"},
    {32847, "the zoom slider acts on its position, which a command does not carry"},
    {160, "the image gallery acts on its chosen item; each item is tried on its own below"},
    {32842, "the theme the frame starts with"},
    {32844, "Expand: the ribbon starts expanded"},
    {57650, "Cascade: one child window stays where it is"},
    {57651, "Tile: one child window stays where it is"},
    {57652, "Tile: one child window stays where it is"},
};

// Commands still without their windows or handlers.
const std::map<UINT, const char*> kNotJoinedYet = {};

TEST_F(ProcessorComposition, EveryCommandOpensAWindowOrChangesSomething)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(View(), nullptr);

    // Every command of the ribbon's panels, the context menu, the status bar and the keys.
    CRibbonBar* pRibbon = pFrame->GetRibbon();
    ASSERT_NE(pRibbon, nullptr);
    std::map<UINT, std::string> commands = RibbonCommands(*pRibbon, pFrame->GetWidget());
    const std::vector<AFX_MENU_ITEM>* pMenu = AfxFindMenuResource(67);
    ASSERT_NE(pMenu, nullptr) << "the view's context menu";
    for (const AFX_MENU_ITEM& popup : *pMenu)
        for (const AFX_MENU_ITEM& item : popup.items)
            if (item.nID)
                commands.emplace(item.nID, "context menu " + Cs8(item.strText));
    if (CStatusBar* pBar = pFrame->GetStatusBar())
        for (int i = 0; i < pBar->GetCount(); ++i)
            if (UINT nID = pBar->GetItemID(i); nID >= 32768)
                commands.emplace(nID, "status bar");
    const std::vector<ACCEL>* pKeys = AfxGetAccelerators(LoadAccelerators(nullptr, CProcessorApp::IDR_MAINFRAME));
    ASSERT_NE(pKeys, nullptr) << "accelerator table 12";
    for (const ACCEL& key : *pKeys)
        commands.emplace(key.cmd, "key " + std::to_string(key.key));
    ASSERT_GT(commands.size(), 40u);

    std::vector<std::string> idle;
    for (const auto& [nID, strWhere] : commands) {
        if (kOutsideTheSweep.count(nID) || kNotJoinedYet.count(nID))
            continue;
        CQuorvantisView* pView = View();
        CQuorvantisDoc* pDoc = Doc();
        if (!pView)  // a command closed the sample: open it again
            m_pApp->OpenTemplateFile(Ws(m_dir / "sample.kbt")), pView = View(), pDoc = Doc();
        // Each command starts from the second record at 75 %: moves and zooms have somewhere to go.
        pDoc->SetCurrentRecordGroup(1);
        const BOOL bScroll = FALSE;
        pView->ZoomToPercent(75, 0, &bScroll);
        Pump();
        const CmdState state = StateOf(pFrame, nID);
        if (state == CmdState::NoHandler) {
            idle.push_back(std::to_string(nID) + " (" + strWhere + "): no handler, shown disabled");
            continue;
        }
        if (state == CmdState::DisabledByUpdate)
            continue;
        const std::string before = Observe(*this, pView, pDoc, m_dir.path(), m_opened);
        const size_t nSteps = m_steps.size();
        {
            // Every modal step (dialog, box, file dialog, menu) is reported and closed at once.
            CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
            pFrame->SendMessage(WM_COMMAND, nID);
            Pump();
        }
        if (m_steps.size() > nSteps)
            continue;
        if (Observe(*this, View(), Doc(), m_dir.path(), m_opened) != before)
            continue;
        idle.push_back(std::to_string(nID) + " (" + strWhere + ")");
    }
    std::string list;
    for (const std::string& s : idle)
        list += "\n  " + s;
    EXPECT_TRUE(idle.empty()) << "enabled commands that changed nothing:" << list;
}

// ---- Repaired paths

QString RunTool(const QString& prog, const QStringList& args)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

void PrintToPdfQueue(CPrintInfo& info) { info.m_pPD->SetDeviceName(u"qv-pdf"); }

TEST_F(ProcessorComposition, ReprintPrintsTheChosenRecords)
{
    const QString cups = qEnvironmentVariable("QV_CUPS_DIR");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || cups.isEmpty())
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(View(), nullptr);
    const QString out = cups + QStringLiteral("/out/qv-pdf.out");
    QFile::remove(out);
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PrintToPdfQueue, nullptr);
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([](CDialog& d) {
            auto* pDlg = dynamic_cast<CReprintRecordsDlg*>(&d);
            ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
            for (const char16_t* pszPos : {u"2", u"3"}) {
                pDlg->SetDlgItemText(CReprintRecordsDlg::kPositionID, pszPos);
                pDlg->OnAddByPosition();
            }
            pDlg->OnOK();
        });
        pFrame->SendMessage(WM_COMMAND, ID_QV_REPRINT);
        EXPECT_EQ(script.Pending(), 0u) << "the Reprint Records dialog did not show";
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 &&
           (!QFile::exists(out) ||
            !RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty()))
        Pump();
    ASSERT_TRUE(QFile::exists(out)) << "nothing printed";
    const QString info = RunTool(QStringLiteral("pdfinfo"), {out});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Bruno Conti"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Chloe Martin"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ann Berg"))) << text.toStdString();
}

TEST_F(ProcessorComposition, FirstStartAsksTheUserInformationAndTheNextStartLoadsIt)
{
    // The first start: the dialog shows, its edits go to the user's file.
    ASSERT_NE(Start([](CDialog& d) {
                  auto* pDlg = dynamic_cast<CUserInfoDlg*>(&d);
                  ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
                  pDlg->SetDlgItemText(CUserInfoForm::kEditIds[0], u"Ingrid");
                  pDlg->OnOK();
              }),
              nullptr);
    EXPECT_EQ(Cs8(TheUserInformation().GetField(0)), "Ingrid");
    // The next start asks nothing and finds the stored name.
    ASSERT_NE(Restart(), nullptr);
    EXPECT_EQ(Cs8(TheUserInformation().GetField(0)), "Ingrid");
}

// Cancel answers the first start's question too: the next start asks nothing.
TEST_F(ProcessorComposition, FirstStartUserInformationCancelledIsNotAskedAgain)
{
    bool bAsked = false;
    ASSERT_NE(Start([&](CDialog& d) {
                  bAsked = dynamic_cast<CUserInfoDlg*>(&d) != nullptr;
                  d.EndDialog(IDCANCEL);
              }),
              nullptr);
    EXPECT_TRUE(bAsked);
    EXPECT_TRUE(FileExists(GetUserInformationFilePath()));
    ASSERT_NE(Restart(), nullptr);
}

TEST_F(ProcessorComposition, BusinessInformationAndPresetDataOpenTheirDialogs)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    struct Case {
        UINT nID;
        bool (*isDialog)(CDialog&);
    };
    for (const Case& c : {Case{ID_APP_BUSINESS_INFO, [](CDialog& d) { return dynamic_cast<CUserInfoDlg*>(&d) != nullptr; }},
                          Case{ID_APP_PRESET_DATA, [](CDialog& d) { return dynamic_cast<CPresetDataDlg*>(&d) != nullptr; }}}) {
        SCOPED_TRACE(c.nID);
        bool bShown = false;
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([&](CDialog& d) {
            bShown = c.isDialog(d);
            d.EndDialog(IDCANCEL);
        });
        pFrame->SendMessage(WM_COMMAND, c.nID);
        EXPECT_TRUE(bShown);
    }
}

TEST_F(ProcessorComposition, FrameKeysFindARecordAndMoveBetweenRecords)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisView* pView = View();
    ASSERT_NE(pView, nullptr);
    QWidget* w = pView->GetWidget();
    ASSERT_NE(w, nullptr);
    {
        bool bFind = false;
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([&](CDialog& d) {
            bFind = dynamic_cast<CFindRecordDlg*>(&d) != nullptr;
            d.EndDialog(IDCANCEL);
        });
        QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(bFind) << "Ctrl+F";
    }
    struct Case {
        Qt::Key key;
        int nFrom, nTo;
    };
    for (const Case& c : {Case{Qt::Key_Down, 1, 2}, Case{Qt::Key_Up, 2, 1}, Case{Qt::Key_Left, 2, 0}}) {
        SCOPED_TRACE(c.key);
        Doc()->SetCurrentRecordGroup(c.nFrom);
        QTest::keyClick(w, c.key);
        EXPECT_EQ(Doc()->GetCurrentRecordGroup(), c.nTo);
    }
    Doc()->SetCurrentRecordGroup(0);
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_GT(Doc()->GetCurrentRecordGroup(), 2);
}

TEST_F(ProcessorComposition, ContextMenuCarriesTheViewsCommands)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisView* pView = View();
    ASSERT_NE(pView, nullptr);
    std::vector<UINT> ids;
    bool bComponents = false;
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.ChooseMenu([&](QMenu& menu) {
            for (QAction* a : menu.actions())
                if (!a->isSeparator())
                    ids.push_back(a->data().toUInt());
            return 32876u;  // Shapes Properties
        });
        script.RunDialog([&](CDialog& d) {
            bComponents = dynamic_cast<CFOComponentsListDlg*>(&d) != nullptr;
            d.EndDialog(IDCANCEL);
        });
        // The right button's release asks for the menu.
        pView->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
        Pump();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(ids, (std::vector<UINT>{32779, 32875, 32876, 32787, 32777, 32835, 57605}));
    EXPECT_TRUE(bComponents);
}

TEST_F(ProcessorComposition, ImageGalleryItemsOpenTheExportOfTheirFormat)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    auto* pList = pFrame->GetWidget()->findChild<QListWidget*>(QStringLiteral("gallery_%1").arg(ID_MF_IMAGE_GALLERY));
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->count(), 5);
    for (int nItem = 0; nItem < pList->count(); ++nItem) {
        SCOPED_TRACE(pList->item(nItem)->text().toStdString());
        int nKind = -1;
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([&](CDialog& d) {
            if (auto* pDlg = dynamic_cast<CImageExportDlg*>(&d))
                nKind = pDlg->m_nKind;
            d.EndDialog(IDCANCEL);
        });
        emit pList->itemClicked(pList->item(nItem));
        EXPECT_EQ(nKind, nItem + 1);
    }
}

TEST_F(ProcessorComposition, DataCenterPaneShowsTheSamplesRecords)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CDockablePane* pPane = pFrame->GetPane(ID_PANE_DATA);
    ASSERT_NE(pPane, nullptr);
    if (!pPane->IsPaneVisible())
        pFrame->SendMessage(WM_COMMAND, ID_MF_DATA_CENTER);
    Pump();
    auto* pContent = dynamic_cast<CDataPreviewPane*>(pPane->GetContent());
    ASSERT_NE(pContent, nullptr) << "the Data center pane is a plain window";
    CRecordPreviewGrid& grid = pContent->GetGrid();
    EXPECT_NE(grid.GetSource(), nullptr);
    ASSERT_GT(grid.GetColumnCount(), 1);
    std::vector<std::string> names;
    for (int nRow = 0; nRow < 3; ++nRow) {
        GV_DISPINFO info;
        info.nRow = nRow;
        info.nCol = 1;
        grid.GetCell(info);
        names.push_back(Cs8(info.strText));
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Ann Berg"), names.end());
}

TEST_F(ProcessorComposition, HelpOfAProcessorDialogOpensItsTopic)
{
    std::filesystem::create_directories(m_dir / "Document");
    WriteText(m_dir / "Document/ProcessorConfig.xml",
              "<Help><FileName>Help.chm</FileName><Dialog><Map><ID>3425</ID><Link>find.htm</Link></Map></Dialog></Help>");
    WriteText(m_dir / "Document/find.htm", "<p>Find</p>");
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([](CDialog& d) {
            QTest::keyClick(d.GetWidget(), Qt::Key_F1);
            d.EndDialog(IDCANCEL);
        });
        pFrame->SendMessage(WM_COMMAND, 32796);  // Find Record, dialog 3425
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(m_opened[0]).filename(), "find.htm");
}

TEST_F(ProcessorComposition, UserInformationValuePrintsTheStoredName)
{
    const QString cups = qEnvironmentVariable("QV_CUPS_DIR");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || cups.isEmpty())
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    {
        // The sample with an edit box on its first page bound to the user's first name.
        CExtTabModelManager tmpl;
        ASSERT_TRUE(tmpl.LoadFromFile(Ws(m_dir / "sample.kbt"))) << Cs8(tmpl.GetFileError());
        auto* pPage = tmpl.GetTemplatePage(0);
        ASSERT_NE(pPage, nullptr);
        auto* pBox = new CFOPEFormBaseShape;
        FOPPointList points;
        for (const CPoint& pt : {CPoint(20, 20), CPoint(320, 20), CPoint(320, 60), CPoint(20, 60)})
            points.Add(pt);
        pBox->CreateFromPoints(points, CString());
        pBox->SetShapeType(3);
        AddBindingProperties(pBox);
        pBox->SetPropInt(P_ID_EXT_BIND_DATA, kBindUserInfo);
        pBox->SetPropInt(P_ID_BIND_USERINFO, 0);
        ASSERT_TRUE(pPage->AddShape(pBox));
        ASSERT_TRUE(tmpl.SaveToFile(Ws(m_dir / "sample.kbt"))) << Cs8(tmpl.GetFileError());
    }
    // The first start stores the name; the next one prints it from the user's file.
    ASSERT_NE(Start([](CDialog& d) {
                  auto* pDlg = dynamic_cast<CUserInfoDlg*>(&d);
                  ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
                  pDlg->SetDlgItemText(CUserInfoForm::kEditIds[0], u"Ingrid");
                  pDlg->OnOK();
              }),
              nullptr);
    CMainFrame* pFrame = Restart();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(View(), nullptr);
    const QString out = cups + QStringLiteral("/out/qv-pdf.out");
    QFile::remove(out);
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PrintToPdfQueue, nullptr);
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        pFrame->SendMessage(WM_COMMAND, 32812);  // Direct Print of the selected records
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 &&
           (!QFile::exists(out) ||
            !RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty()))
        Pump();
    ASSERT_TRUE(QFile::exists(out)) << "nothing printed";
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                               QStringLiteral("1"), out, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Ingrid"))) << text.toStdString();
}

TEST_F(ProcessorComposition, ExchangeFileWithoutTheTemplatesFieldsNamesWhatIsMissing)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisDoc* pDoc = Doc();
    ASSERT_NE(pDoc, nullptr);
    WriteText(m_dir / "other.csv", "Name,City\nZed,Bergen\n");
    std::vector<std::string> tableFields, required;
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([&](CDialog& d) {
            auto* pDlg = dynamic_cast<CExchangeFieldDlg*>(&d);
            ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
            for (INT_PTR i = 0; i < pDlg->m_arTableFields.GetSize(); ++i)
                tableFields.push_back(Cs8(pDlg->m_arTableFields[i]));
            for (POSITION pos = pDlg->m_lstTemplateFields.GetHeadPosition(); pos;)
                required.push_back(Cs8(pDlg->m_lstTemplateFields.GetNext(pos)));
            d.EndDialog(IDCANCEL);
        });
        CString strPath = Ws(m_dir / "other.csv");
        EXPECT_TRUE(pDoc->SwitchDataTable(0, strPath, CString()).IsEmpty());
        EXPECT_EQ(script.Pending(), 0u) << "no word of the missing fields";
    }
    EXPECT_EQ(tableFields, (std::vector<std::string>{"Name", "City"}));
    EXPECT_NE(std::find(required.begin(), required.end(), "Order"), required.end());
    // The template's own data is back.
    EXPECT_EQ(ReadText(m_dir / "sample.csv"), ReadText(std::string(QV_SOURCE_DIR) + "/examples/sample.csv"));
}

TEST_F(ProcessorComposition, SubmitPreviewOfAFormButtonShowsItsCommand)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    CQuorvantisView* pView = View();
    ASSERT_NE(pView, nullptr);
    auto* pPage = dynamic_cast<CExtTabModel*>(pView->GetCurrentModel());
    ASSERT_NE(pPage, nullptr);
    CFODrawShape* pButton = pPage->AddNewShape(2, CRect(10, 10, 90, 40), u"Send");
    ASSERT_NE(pButton, nullptr);
    pButton->AddUserPropInt(9260, 2, u"Action");  // preview
    pButton->AddUserPropInt(9262, 2, u"Target");  // e-mail
    CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
    script.AnswerMessageBox(IDOK);
    pView->OnFormSubmit(pButton);
    ASSERT_EQ(script.m_messages.size(), 1u) << "no preview";
    EXPECT_EQ(Cs8(script.m_messages[0]).rfind("Submit: E-mail: ", 0), 0u) << Cs8(script.m_messages[0]);
}

// Runs the statements on a new database file.
void MakeDatabase(const std::string& path, const std::vector<std::string>& statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements)
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

TEST_F(ProcessorComposition, ExchangeDatabaseWithoutTheTemplatesTableAsksForOne)
{
    MakeDatabase(m_dir / "orders.db", {"CREATE TABLE orders (Name TEXT, City TEXT)", "INSERT INTO orders VALUES ('Ann', 'Oslo')"});
    MakeDatabase(m_dir / "other.db", {"CREATE TABLE customers (Name TEXT, City TEXT)", "CREATE TABLE notes (Text TEXT)"});
    {
        CExtTabModelManager tmpl;
        tmpl.NewPage(u"One");
        ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(Ws("file=" + (m_dir / "orders.db") + ";kind=database;table=orders")), 1);
        ASSERT_TRUE(tmpl.SaveToFile(Ws(m_dir / "orders.kbt"))) << Cs8(tmpl.GetFileError());
    }
    m_pApp = std::make_unique<CProcessorApp>();
    m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
    m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
    m_pApp->m_arguments = {Ws(m_dir / "orders.kbt")};
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        ASSERT_TRUE(m_pApp->InitInstance());
    }
    CQuorvantisDoc* pDoc = Doc();
    ASSERT_NE(pDoc, nullptr);
    std::vector<std::string> offered;
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([&](CDialog& d) {
            auto* pDlg = dynamic_cast<CSelectTableDlg*>(&d);
            ASSERT_NE(pDlg, nullptr) << Cs8(d.GetWindowText());
            for (INT_PTR i = 0; i < pDlg->m_arCandidates.GetSize(); ++i)
                offered.push_back(Cs8(pDlg->m_arCandidates[i]));
            d.EndDialog(IDCANCEL);
        });
        CString strPath = Ws(m_dir / "other.db");
        EXPECT_TRUE(pDoc->SwitchDataTable(0, strPath, u"orders").IsEmpty());
        EXPECT_EQ(script.Pending(), 0u) << "no table to choose";
    }
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"customers", "notes"}));
}

// A button of a processor dialog opens the dialog the program puts behind it.
TEST_F(ProcessorComposition, DialogButtonsReachTheDialogsBehindThem)
{
    CMainFrame* pFrame = Start([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_NE(pFrame, nullptr);
    struct Case {
        const char* what;
        UINT nCommand;  // opens the first dialog
        UINT nButton;   // its button that opens the second
        bool (*isFirst)(CDialog&);
        bool (*isSecond)(CDialog&);
    };
    const Case cases[] = {
        {"record filter's script editor", 32841, IDC_RF_SCRIPT_EDITOR,
         [](CDialog& d) { return dynamic_cast<CRecordFilterDlg*>(&d) != nullptr; },
         [](CDialog& d) { return dynamic_cast<CScriptEditorDlg*>(&d) != nullptr; }},
        {"split print's data fields", ID_QV_SPLIT_PRINT, IDC_SP_INSERT_FIELD,
         [](CDialog& d) { return dynamic_cast<CSplitPrintDlg*>(&d) != nullptr; },
         [](CDialog& d) { return dynamic_cast<CInsertVarDataDlg*>(&d) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool bFirst = false, bSecond = false;
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([&](CDialog& d) {
            bFirst = c.isFirst(d);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(c.nButton, BN_CLICKED), 0);
            d.EndDialog(IDCANCEL);
        });
        script.RunDialog([&](CDialog& d) {
            bSecond = c.isSecond(d);
            d.EndDialog(IDCANCEL);
        });
        pFrame->SendMessage(WM_COMMAND, c.nCommand);
        EXPECT_TRUE(bFirst);
        EXPECT_TRUE(bSecond);
    }
}

TEST_F(ProcessorComposition, PictureShapePropertiesOpenTheImagePropertiesDialog)
{
    ASSERT_NE(Start([](CDialog& d) { d.EndDialog(IDCANCEL); }), nullptr);
    auto* pImage = new CFOImageShape;
    pImage->AddRef();
    bool bShown = false;
    {
        CUiScript script([this](const CString& s) { m_steps.push_back(Cs8(s)); });
        script.RunDialog([&](CDialog& d) {
            bShown = dynamic_cast<CFOImagePropDlg*>(&d) != nullptr;
            d.EndDialog(IDCANCEL);
        });
        pImage->OnEditProperties();
    }
    pImage->Release();
    EXPECT_TRUE(bShown);
}

}  // namespace
