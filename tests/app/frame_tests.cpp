// The child frame and the template view: a tab per loaded page and the default page gone, the
// first tab on every showing, page moves by name, the zoom panes' mapping, batch printing on
// the private CUPS server, and the submit preview of form buttons.
#include "childframe.h"
#include "quorvantisdoc.h"
#include "quorvantisview.h"

#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"
#include "../support/u8text.h"

#include "manager/extabmodelmanager.h"
#include "forms/foeditboxshape.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "print.h"
#include "public/vdpsourcemgr.h"
#include "tabs/fotabcontrolwnd.h"
#include "uiscript.h"
#include "winapp.h"
#include "wnd_p.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The framework calls SetUp once, before the first test, so the application object is there for
// every test below that creates windows, views or documents.
class FrameEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
// The variable itself is not read; initialising it registers the environment before main runs. The
// framework takes ownership of the object, so it must not be deleted here.
const auto* const kFrameEnv = ::testing::AddGlobalTestEnvironment(new FrameEnvironment);

CString FtW(const std::string& utf8) { return CString::FromUtf8(utf8); }

// A template whose pages have the names, one text shape each, saved as the path; with a data
// file it is the main source.
void FtSaveTemplate(const std::string& path, const std::vector<std::string>& names, const std::string& data = "")
{
    CExtTabModelManager tmpl;
    for (const std::string& name : names) {
        tmpl.SetCurrentPageIndex(-1);
        static_cast<CExtTabModel*>(tmpl.NewPage(FtW(name)))->AddNewShape(2, CRect(10, 10, 200, 40), u"[Name]");
    }
    if (!data.empty()) {
        // An ASSERT in a helper returns from the helper only. After a failure here the calling
        // test is marked as failed but still runs on, with no template file saved by this call.
        ASSERT_TRUE(tmpl.AddDataConnection(FtW(data)));
    }
    ASSERT_TRUE(tmpl.SaveToFile(FtW(path))) << U8(tmpl.GetFileError());
}

// A document opened into a child frame of the main frame by the document template.
struct FtOpenFrame {
    // Each step depends on the one before, and a failure leaves the later pointers null instead of
    // throwing. pFrame is set only when the main frame has exactly one child and it is a
    // CChildFrame, so a test must assert the pointer it needs before using it.
    explicit FtOpenFrame(const std::string& path)
    {
        app.AddDocTemplate(new CMultiDocTemplate(0, RUNTIME_CLASS(CQuorvantisDoc), RUNTIME_CLASS(CChildFrame),
                                                 RUNTIME_CLASS(CQuorvantisView)));
        pMain = new CMDIFrameWnd;
        if (!pMain->LoadFrame(1))
            return;
        // Set before the document is opened, because in MFC a multi-document template creates its
        // child frame inside the application's main window.
        app.m_pMainWnd = pMain;
        pDoc = dynamic_cast<CQuorvantisDoc*>(app.OpenDocumentFile(FtW(path)));
        if (pDoc && pMain->GetChildFrames().size() == 1)
            pFrame = dynamic_cast<CChildFrame*>(pMain->GetChildFrames()[0]);
    }
    ~FtOpenFrame()
    {
        // The document goes first, while the main frame that holds its child frame still exists.
        // In MFC, closing a document destroys its frames and deletes the document, so neither pDoc
        // nor pFrame may be used after this.
        if (pDoc)
            pDoc->OnCloseDocument();
        // There is no delete for pMain: an MFC frame window deletes itself when its window is
        // destroyed. The application's pointer is cleared next so that it does not dangle while
        // app is being destroyed.
        pMain->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    // The captions in strip order, read from the control and not from the model, so that a test
    // can compare the two. It dereferences pFrame without a check, as Current does.
    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> out;
        const CFOTabControlWnd* pStrip = pFrame->GetPageTabs().GetTabControl();
        for (int i = 0; i < pStrip->GetTabCount(); ++i)
            out.push_back(U8(pStrip->GetTabItem(i)->m_strCaption));
        return out;
    }
    int Current() const { return pFrame->GetPageTabs().GetTabControl()->m_nCurrent; }

    CWinApp app;
    CMDIFrameWnd* pMain = nullptr;
    CQuorvantisDoc* pDoc = nullptr;
    CChildFrame* pFrame = nullptr;
};

TEST(ChildFrame, LoadedPagesBecomeTabsAndTheDefaultPageGoes)
{
    TempFolder dir;
    struct Case {
        std::vector<std::string> pages;
        int nModelPages;  // after the first showing
    };
    // The count tells whether the default page went: three saved pages must give 3, not 4. The
    // repeated "Front" must stay as a page of its own, so pages are not merged by name.
    const Case cases[] = {
        {{"One"}, 1},
        {{"Front", "Back", "Front"}, 3},
        {{}, 1},  // the default page stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages.size());
        const std::string path = dir / "t.kbt";
        // Each case overwrites the same file. The frame from the previous case was closed at the
        // end of its loop pass, so nothing has the old template open.
        FtSaveTemplate(path, c.pages);
        FtOpenFrame open(path);
        ASSERT_NE(open.pFrame, nullptr);
        CExtTabModelManager& model = open.pDoc->GetTemplate();
        EXPECT_EQ(model.GetPageCount(), c.nModelPages);
        const std::vector<std::string> tabs = open.Tabs();
        if (c.pages.empty()) {
            ASSERT_EQ(tabs.size(), 1u);
            // The caption of the default page is not fixed here. What counts is that the single
            // tab holds the very page object of the model, hence the pointer comparison, which is
            // also made for each loaded page below.
            EXPECT_EQ(open.pFrame->GetPageTabs().GetPageModelAt(0), model.GetPageAt(0));
        } else {
            EXPECT_EQ(tabs, c.pages);
            for (int i = 0; i < c.nModelPages; ++i)
                EXPECT_EQ(open.pFrame->GetPageTabs().GetPageModelAt(i), model.GetPageAt(i));
        }
        EXPECT_EQ(open.Current(), 0);
        EXPECT_EQ(open.pDoc->m_bOpenedFromFile, 0);
    }
}

TEST(ChildFrame, EveryShowingGoesToTheFirstTabAndNamesFindTheFirstPage)
{
    TempFolder dir;
    const std::string path = dir / "t.kbt";
    FtSaveTemplate(path, {"Front", "Back", "Front", "Last"});
    FtOpenFrame open(path);
    ASSERT_NE(open.pFrame, nullptr);
    CChildFrame& frame = *open.pFrame;
    // A move starts from the tab where the previous one ended, so the rows are one sequence and
    // cannot be reordered or removed singly without working out nExpected again.
    struct Move {
        const char* what;
        void (*fn)(CChildFrame&);
        int nExpected;
    };
    // The tabs are 0 Front, 1 Back, 2 Front, 3 Last. From tab 2, the name "Front" goes to 0, so
    // the search takes the first match even when the current page has that name too. "front"
    // matches nothing because case counts, and the tab stays at 1. Next at the end and previous at
    // the start stay put, and GoToPage counts from zero: 2 is the third tab.
    const Move moves[] = {
        {"last", [](CChildFrame& f) { f.GoToLastPage(); }, 3},
        {"next at the end", [](CChildFrame& f) { f.GoToNextPage(); }, 3},
        {"previous", [](CChildFrame& f) { f.GoToPreviousPage(); }, 2},
        {"name used twice", [](CChildFrame& f) { f.GoToPageByName(u"Front"); }, 0},
        {"name", [](CChildFrame& f) { f.GoToPageByName(u"Back"); }, 1},
        {"unknown name", [](CChildFrame& f) { f.GoToPageByName(u"front"); }, 1},
        {"showing again", [](CChildFrame& f) { f.ActivateFrame(SW_SHOW); }, 0},
        {"previous at the start", [](CChildFrame& f) { f.GoToPreviousPage(); }, 0},
        {"page 2", [](CChildFrame& f) { f.GoToPage(2); }, 2},
        {"showing once more", [](CChildFrame& f) { f.ActivateFrame(SW_SHOW); }, 0},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.fn(frame);
        EXPECT_EQ(open.Current(), m.nExpected);
        // The strip and the view are checked separately: a move that changed the selected tab but
        // left the view on the old page would pass the first check and fail here.
        auto* pView = dynamic_cast<CQuorvantisView*>(frame.GetActiveView());
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(pView->GetCurrentModel(), open.pDoc->GetTemplate().GetPageAt(m.nExpected));
    }
    // Showing again adds no tabs.
    EXPECT_EQ(open.Tabs().size(), 4u);
}

TEST(TemplateView, ZoomPanesMapSliderAndPercent)
{
    struct ToZoom {
        int nPosition, nZoom;
    };
    // The mapping is two straight lines that meet at 100 % in the middle of the slider. Position
    // 250 is half of the lower part, 10 + 90 / 2 = 55; position 750 is half of the upper part, 100
    // + 400 / 2 = 300. The inverse is checked at these points, where both directions come out as
    // whole numbers.
    for (const ToZoom& c : {ToZoom{0, 10}, ToZoom{500, 100}, ToZoom{1000, 500}, ToZoom{250, 55}, ToZoom{750, 300}}) {
        SCOPED_TRACE(c.nPosition);
        EXPECT_EQ(CQuorvantisView::SliderToZoom(c.nPosition), c.nZoom);
        EXPECT_EQ(CQuorvantisView::ZoomToSlider(c.nZoom), c.nPosition);
    }
    struct Scroll {
        int nZoom;
        UINT nCode;
        int nPosition;
        int nExpected;
    };
    // Line steps land on tens (105 goes left to 90, 100 goes right to 110), while a page step from
    // 100 gives 111. Results stay within 10 to 500. Thumb tracking converts the position and then
    // snaps: 445 is about 90 % and stays 90, 450 is 91 % and becomes 100, 562 is just under 150 %
    // and still gives 100, and 563 passes it and gives 150. SB_THUMBPOSITION keeps the current
    // zoom although the position passed is 0.
    const Scroll scrolls[] = {
        {105, SB_LINELEFT, 0, 90},     {495, SB_LINERIGHT, 0, 500}, {15, SB_LINELEFT, 0, 10},
        {100, SB_LINERIGHT, 0, 110},   {15, SB_PAGELEFT, 0, 10},    {495, SB_PAGERIGHT, 0, 500},
        {100, SB_PAGERIGHT, 0, 111},   {300, SB_LEFT, 0, 10},       {300, SB_RIGHT, 0, 500},
        {300, SB_THUMBTRACK, 473, 100}, {300, SB_THUMBTRACK, 450, 100}, {300, SB_THUMBTRACK, 445, 90},
        {300, SB_THUMBTRACK, 562, 100}, {300, SB_THUMBTRACK, 563, 150}, {300, SB_THUMBTRACK, 1000, 500},
        {300, SB_THUMBPOSITION, 0, 300},
    };
    for (const Scroll& s : scrolls) {
        SCOPED_TRACE(std::to_string(s.nZoom) + " code " + std::to_string(s.nCode) + " at " + std::to_string(s.nPosition));
        EXPECT_EQ(CQuorvantisView::ZoomForScroll(s.nZoom, s.nCode, s.nPosition), s.nExpected);
    }
    // The thumb of the first of them is at 95 %.
    EXPECT_EQ(CQuorvantisView::SliderToZoom(473), 95);
}

TEST(TemplateView, SubmitPreviewText)
{
    // One command has a condition and two data pairs, the other only data. Between them they show
    // that the Where block is left out when there is no condition and that data pairs are joined
    // with "&".
    CLNEformCmdInfo cmd;
    cmd.AddWhere(u"Id", u"7");
    cmd.AddData(u"Name", u"Ann");
    cmd.AddData(u"City", u"Oslo");
    CLNEformCmdInfo onlyData;
    onlyData.AddData(u"Name", u"Ben");
    struct Case {
        int nTarget;
        const CLNEformCmdInfo* pCmd;
        const char* text;
    };
    // Targets 1 and 7 have a heading of their own. For 9 and 0 the heading is empty, but the line
    // break after it stays, so the text starts with "\r\n".
    const Case cases[] = {
        {1, &cmd, "Submit: Database: \r\nWhere:\r\nId=7\r\nDatas:\r\nName=Ann&City=Oslo"},
        {7, &onlyData, "Submit: Connect: \r\nDatas:\r\nName=Ben"},
        {9, &cmd, "\r\nWhere:\r\nId=7\r\nDatas:\r\nName=Ann&City=Oslo"},
        {0, &onlyData, "\r\nDatas:\r\nName=Ben"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nTarget);
        EXPECT_EQ(U8(CQuorvantisView::FormatSubmitPreview(c.nTarget, *c.pCmd)), c.text);
    }
}

// A form shape of the type on the page, with the form properties; the page holds it.
CFODrawShape* FtAddFormShape(CExtTabModel* pPage, int nType)
{
    auto* p = new CFOPEFormBaseShape;
    FOPPointList points;
    // The four corners of a box 100 wide and 30 high, in order around the outline. Every shape
    // gets the same place, which does not matter here because the tests use only values and
    // properties.
    for (const CPoint& pt : {CPoint(10, 10), CPoint(110, 10), CPoint(110, 40), CPoint(10, 40)})
        points.Add(pt);
    p->CreateFromPoints(points, CString());
    p->SetShapeType(nType);
    AddBindingProperties(p);
    pPage->GetShapeList()->AddRefAppend(p);
    return p;
}

TEST(TemplateView, QueryActionShowsTheFirstFoundRecord)
{
    TempFolder dir;
    WriteText(dir / "data.csv", "Name,City\nAnn,Oslo\nBen,Rome\nCid,Lima\n");
    struct Case {
        const char* keyField;  // the condition's field
        int nGroup;            // afterwards
        const char* name;      // the name shape's value afterwards
        int nRecords;
    };
    // With City the condition is City=Rome: of three records only Ben's is left, it becomes group
    // 0, and its Name replaces "typed". The data has no Town column, so the group stays at -1, the
    // text stays and all three records remain.
    const Case cases[] = {
        {"City", 0, "Ben", 1},
        {"Town", -1, "typed", 3},  // the command fails: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyField);
        CQuorvantisDoc doc;
        // In MFC a document closes and deletes itself when its last view is removed, if this flag
        // is set. Here that would delete a stack object in the RemoveView call at the end of the
        // loop.
        doc.m_bAutoDelete = FALSE;  // on the stack
        CExtTabModelManager& tmpl = doc.GetTemplate();
        auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Form"));
        ASSERT_TRUE(tmpl.AddDataConnection(FtW(dir / "data.csv")));
        CFODrawShape* pKey = FtAddFormShape(pPage, 6);
        pKey->SetPropString(9199, FtW(c.keyField));
        pKey->SetPropBool(9190, TRUE);
        pKey->SetValueText(u"Rome");
        CFODrawShape* pName = FtAddFormShape(pPage, 6);
        pName->SetPropString(9199, u"Name");
        // A value that is not in the data, so that a field left alone can be told from one filled
        // from a record.
        pName->SetValueText(u"typed");
        CFODrawShape* pButton = FtAddFormShape(pPage, 5);
        ASSERT_TRUE(pButton->SetPropInt(9260, 1));
        // No frame is created, so the document, the template and the page that the submit works on
        // are all handed to the view by hand.
        CQuorvantisView view;
        doc.AddView(&view);
        view.SetPrintDocument(&doc);
        view.SetTemplateModel(&tmpl);
        view.SetPageModel(pPage);
        view.OnFormSubmit(pButton);
        EXPECT_EQ(doc.GetCurrentRecordGroup(), c.nGroup);
        EXPECT_EQ(U8(pName->GetValueText()), c.name);
        EXPECT_EQ(tmpl.GetRecordCount(), c.nRecords);
        doc.RemoveView(&view);
    }
}

// The watcher and handler list of a main frame, as calls in order.
struct FtWatchHooks : CQuorvantisViewHooks {
    struct Handler : CQvFolderHandler {
        explicit Handler(FtWatchHooks* p) : pHooks(p) {}
        // These hooks never delete a handler themselves, so a "delete" entry shows that the view's
        // code released it, and at which point. The handler writes into the hooks object, which
        // must therefore outlive it.
        ~Handler() override { pHooks->calls.push_back("delete"); }
        void AddEntry(const CString& strTemplate, const CString& strInclude, const CString& strExclude, int bSplit,
                      int nSplitSize) override
        {
            pHooks->calls.push_back("entry " + U8(strTemplate) + " " + U8(strInclude) + " " + U8(strExclude) + " " +
                                    std::to_string(bSplit) + " " + std::to_string(nSplitSize));
        }
        void OnFileArrived(const CString& strPath) override { pHooks->calls.push_back("file " + U8(strPath)); }
        FtWatchHooks* pHooks;
    };
    // Plays the user who changes some options and accepts. The proposed folder and filter are
    // recorded before the changes, so the log shows what the caller filled in; the changed values
    // turn up later in the "entry" call.
    BOOL EditAutoPrintOptions(CQvAutoPrintOptions& options) override
    {
        calls.push_back("dialog " + U8(options.strFolder) + " " + U8(options.strInclude));
        options.bProcessExisting = 1;
        options.bSplit = 1;
        options.nSplitSize = 500;
        return TRUE;
    }
    CQvFolderHandler* CreateFolderHandler(const CString& strWatched, const CString& strArchive,
                                          const CString& strError) override
    {
        calls.push_back("handler " + U8(strWatched) + " " + U8(strArchive) + " " + U8(strError));
        return new Handler(this);
    }
    int AddWatch(const CString& strFolder, CQvFolderHandler*) override
    {
        // Recorded even when the watch is going to fail; only a result of 0 adds the folder to the
        // watched list. Any other nWatchResult simulates a failure.
        calls.push_back("watch " + U8(strFolder));
        if (nWatchResult == 0)
            watched.push_back(U8(strFolder));
        return nWatchResult;
    }
    BOOL IsWatching(const CString& strFolder) override
    {
        return std::find(watched.begin(), watched.end(), U8(strFolder)) != watched.end();
    }
    void RemoveWatch(const CString& strFolder) override
    {
        calls.push_back("unwatch " + U8(strFolder));
        watched.erase(std::remove(watched.begin(), watched.end(), U8(strFolder)), watched.end());
    }
    // The handler list is kept without an entry in calls, so tests can check what it holds but not
    // when it changed.
    void AddFolderHandler(CQvFolderHandler* p) override { handlers.push_back(p); }
    void RemoveFolderHandler(CQvFolderHandler* p) override
    {
        handlers.erase(std::remove(handlers.begin(), handlers.end(), p), handlers.end());
    }
    int nWatchResult = 0;
    std::vector<std::string> calls;
    std::vector<std::string> watched;
    std::vector<CQvFolderHandler*> handlers;
};

std::vector<CString> g_ftMessages;
// Takes the place of the message box: it keeps the text and answers OK at once, so a test never
// waits for a click. The list is global because the hook is a plain function that carries no
// state, and each test has to clear it first.
int FtRecordMessage(LPCTSTR lpszText, UINT)
{
    g_ftMessages.emplace_back(lpszText);
    return IDOK;
}

TEST(TemplateView, AutomaticPrintWatchesTheDataFolderOnce)
{
    TempFolder dir;
    WriteText(dir / "data.csv", "Name\nAnn\n");
    FtWatchHooks hooks;
    ScopedRestore<CQuorvantisViewHooks*> viewSlot(&SetQuorvantisViewHooks, &hooks, nullptr);
    ScopedRestore<AfxMessageBoxHook> boxHook(&AfxGetMessageBoxHook, &AfxSetMessageBoxHook, &FtRecordMessage);
    g_ftMessages.clear();
    // The trailing slash is part of the expected strings, since the view passes its folders on in
    // that form.
    const std::string folder = dir.path() + "/";
    {
        CQuorvantisDoc doc;
        doc.m_bAutoDelete = FALSE;
        CExtTabModelManager& tmpl = doc.GetTemplate();
        tmpl.NewPage(u"One");
        ASSERT_TRUE(tmpl.AddDataConnection(FtW(dir / "data.csv")));
        CQuorvantisView view;
        doc.AddView(&view);
        // The template and page are not shown in any window; the automatic print takes its folder
        // and the "*.csv" filter from the data connection, data.csv in the temporary folder.
        view.SetTemplateModel(&tmpl);
        // Started twice: the first watch and handler go before the second start; the folder's
        // file is handed over each time.
        const std::vector<std::string> once = {
            "dialog " + folder + " *.csv",
            "handler " + folder + " " + folder + "Archive/ " + folder + "Error/",
            "watch " + folder,
            "entry  *.csv  1 500",
            "file " + folder + "data.csv",
        };
        // The doubled spaces in the expected "entry" line are the empty template and exclude
        // texts. The 1 and 500 after them are the values set in EditAutoPrintOptions, so the
        // accepted options did reach the handler.
        view.OnAutomaticPrint();
        EXPECT_EQ(hooks.calls, once);
        hooks.calls.clear();
        view.OnAutomaticPrint();
        std::vector<std::string> twice = once;
        // The two extra calls belong right after the "dialog" entry: the old watch is removed only
        // once the options have been accepted, then its handler is deleted, and only after that is
        // the new handler made.
        twice.insert(twice.begin() + 1, {"unwatch " + folder, "delete"});
        EXPECT_EQ(hooks.calls, twice);
        EXPECT_EQ(hooks.handlers.size(), 1u);
        EXPECT_EQ(hooks.watched, std::vector<std::string>{folder});
        EXPECT_TRUE(std::filesystem::is_directory(folder + "Archive"));
        EXPECT_TRUE(std::filesystem::is_directory(folder + "Error"));

        // A watch that cannot start: message 93 with the folder, and no handler remains.
        hooks.calls.clear();
        // The watch from the second start is still active at this point. The third start has to
        // remove it and then also give up its own new handler, which is why both lists must end up
        // empty.
        hooks.nWatchResult = 5;
        view.OnAutomaticPrint();
        EXPECT_TRUE(hooks.handlers.empty());
        EXPECT_TRUE(hooks.watched.empty());
        EXPECT_EQ(view.GetFolderHandler(), nullptr);
        // The messages were cleared only at the start of the test, so a count of 1 also shows that
        // the two successful starts gave none.
        ASSERT_EQ(g_ftMessages.size(), 1u);
        EXPECT_NE(U8(g_ftMessages[0]).find("[" + folder + "]"), std::string::npos) << U8(g_ftMessages[0]);
        doc.RemoveView(&view);
    }
}

// ---- Batches on the private CUPS server's PDF queue

QString FtRun(const QString& program, const QStringList& args)
{
    // The arguments go to the program as a list, without a shell, so they need no quoting. The
    // wait is limited to 60 seconds, and a program that does not start gives an empty string.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of every job that reached the queue, in order: a job's output is taken before the
// next job starts.
struct FtPdfJobs {
    static inline QString out;
    static inline std::vector<int> pages;
    static void TakeFinished()
    {
        QElapsedTimer t;
        t.start();
        // lpstat -o lists the unfinished jobs of the queue, so empty output means that the file is
        // complete. It asks every 50 ms and stops after two minutes, so a stuck queue cannot hang
        // the test run.
        while (t.elapsed() < 120000 &&
               !FtRun(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty())
            QThread::msleep(50);
        // No file means that no job has printed since the last call. That is normal before the
        // first job, and nothing is recorded for it.
        if (!QFile::exists(out))
            return;
        const QString info = FtRun(QStringLiteral("pdfinfo"), {out});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        // A file whose page count cannot be read is recorded as -1, so it shows up as a wrong
        // entry in the comparison instead of as a missing job.
        pages.push_back(m.hasMatch() ? m.captured(1).toInt() : -1);
        // Every job writes to the same path. Without the removal, a later call could count this
        // output again.
        QFile::remove(out);
    }
    static void Configure(CPrintInfo& info)
    {
        // This runs as a job is being set up, so it collects the output of the job before it. For
        // batches of 4, 4 and 3, the first call finds no file, the second records 4 and the third
        // records 4; the last 3 needs a call after the run.
        TakeFinished();
        info.m_bDirect = TRUE;
        info.m_pPD->SetDeviceName(u"qv-pdf");
    }
};

TEST(TemplateViewCups, BatchesPrintOnlyTheirRecords)
{
    const QString dir = qEnvironmentVariable("QV_CUPS_DIR");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || dir.isEmpty())
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    for (const char* tool : {"pdfinfo", "lpstat"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    FtPdfJobs::out = dir + QStringLiteral("/out/qv-pdf.out");
    // A file left by an earlier run would otherwise be counted as the first job's output.
    QFile::remove(FtPdfJobs::out);

    TempFolder folder;
    std::string data = "Name\n";
    for (int i = 1; i <= 11; ++i)
        data += "R" + std::to_string(i) + "\n";
    WriteText(folder / "data.csv", data);
    const std::string path = folder / "batch.kbt";
    FtSaveTemplate(path, {"One"}, folder / "data.csv");
    CQuorvantisDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(FtW(path))) << U8(doc.GetLastError());
    ASSERT_TRUE(doc.IsBatchPrint());
    CExtTabModelManager& tmpl = doc.GetTemplate();
    ASSERT_EQ(tmpl.GetRecordCount(), 11);
    CQuorvantisView view;
    view.SetPrintDocument(&doc);
    view.SetTemplateModel(&tmpl);
    view.SetPageModel(tmpl.GetTemplatePage(0));

    struct Case {
        int bSplit;
        int nBatch;
        std::vector<int> pages;
    };
    // Eleven records in batches of 4 give 4 + 4 + 3. A batch of exactly 11 must not add an empty
    // second job, and without splitting the size 4 is ignored.
    const Case cases[] = {
        {1, 4, {4, 4, 3}},
        {1, 11, {11}},
        {0, 4, {11}},
        {1, 0, {11}},  // below 1: the default batch, far above 11
        {1, -3, {11}},
    };
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &FtPdfJobs::Configure, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bSplit) + " of " + std::to_string(c.nBatch));
        FtPdfJobs::pages.clear();
        view.PrintRecordsInBatches(c.bSplit, c.nBatch, u"batch-part");
        // No further job follows to collect the last one, so this has to come before the
        // comparison.
        FtPdfJobs::TakeFinished();
        EXPECT_EQ(FtPdfJobs::pages, c.pages);
        EXPECT_EQ(view.PrintBusy, 0);
        EXPECT_EQ(view.BatchActive, 0);
        EXPECT_EQ(view.SplitNaming, 0);
    }
}

// Direct jobs printed to files: the jobs started, and the boxes shown.
struct FtFileJobs {
    static inline std::string folder;
    static inline int nJobs = 0;
    static void Configure(CPrintInfo& info)
    {
        ++nJobs;
        info.m_bDirect = TRUE;
        info.m_pPD->m_strOutputFile = FtW(folder + "/job" + std::to_string(nJobs) + ".pdf");
    }
};

// Every way into a direct job from a batch run or a command: data without the field a shape
// is bound to is refused once, with the reason, and nothing prints; with the field every job
// prints.
TEST(TemplateView, ADirectJobOnDataWithoutABoundFieldIsRefusedOnceWithItsReason)
{
    TempFolder folder;
    FtFileJobs::folder = folder.path();
    std::string withName = "Name\n", withoutName = "Other\n";
    for (int i = 1; i <= 11; ++i) {
        withName += "R" + std::to_string(i) + "\n";
        withoutName += "R" + std::to_string(i) + "\n";
    }
    struct Row {
        const char* name;
        std::function<void(CQuorvantisView&)> run;
        int nJobsWithTheField;
    };
    // The last column applies only when the field is there: 11 records in batches of 4 make three
    // jobs, while each of the other ways prints everything in one.
    const Row rows[] = {
        {"batches of 4", [](CQuorvantisView& v) { v.PrintRecordsInBatches(1, 4, u"part"); }, 3},
        {"one batch", [](CQuorvantisView& v) { v.PrintRecordsInBatches(0, 4, u"part"); }, 1},
        {"Direct Print", [](CQuorvantisView& v) { v.OnCmdMsg(32812, CN_COMMAND, nullptr, nullptr); }, 1},
        {"Print Direct sent from elsewhere",
         [](CQuorvantisView& v) { v.OnCmdMsg(57608, CN_COMMAND, nullptr, nullptr); }, 1},
    };
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &FtFileJobs::Configure, nullptr);
    ScopedRestore<AfxMessageBoxHook> boxHook(&AfxGetMessageBoxHook, &AfxSetMessageBoxHook, &FtRecordMessage);
    int nRow = 0;
    for (const Row& row : rows) {
        for (const bool bField : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (bField ? ", the field there" : ", the field missing"));
            // The counter goes up once per run, not per row, so the eight runs use data1.csv to
            // data8.csv and t1.kbt to t8.kbt, and none of them can pick up the data of another.
            const std::string data = folder / ("data" + std::to_string(++nRow) + ".csv");
            WriteText(data, bField ? withName : withoutName);
            const std::string path = folder / ("t" + std::to_string(nRow) + ".kbt");
            FtSaveTemplate(path, {"One"}, data);
            CQuorvantisDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(FtW(path))) << U8(doc.GetLastError());
            CExtTabModelManager& tmpl = doc.GetTemplate();
            // A text bound to the field Name.
            auto* pPage = static_cast<CExtTabModel*>(tmpl.GetTemplatePage(0));
            // The pending settings are used by the next AddNewShape, so they must be filled in
            // before that call. The binding is made in the opened document only; the saved
            // template does not have it.
            ExtTabPendingShape& pending = pPage->GetPending();
            pending.bPending = 1;
            pending.nBindKind = kBindField;
            pending.strBindName = u"Name";
            ASSERT_NE(pPage->AddNewShape(3, CRect(10, 50, 200, 80)), nullptr);
            CQuorvantisView view;
            view.SetPrintDocument(&doc);
            view.SetTemplateModel(&tmpl);
            view.SetPageModel(tmpl.GetTemplatePage(0));
            FtFileJobs::nJobs = 0;
            g_ftMessages.clear();
            row.run(view);
            if (bField) {
                EXPECT_EQ(FtFileJobs::nJobs, row.nJobsWithTheField);
                // The streamed text is evaluated only when the check fails, that is when there is
                // a message, so index 0 is not read from an empty list.
                EXPECT_TRUE(g_ftMessages.empty()) << U8(g_ftMessages[0]);
            } else {
                EXPECT_EQ(FtFileJobs::nJobs, 0);
                // For batches of 4 this is the real point: three jobs would follow, yet the
                // refusal must come once and not once per batch.
                EXPECT_EQ(g_ftMessages.size(), 1u);
                for (const CString& strText : g_ftMessages)
                    EXPECT_NE(U8(strText).find("[Name]"), std::string::npos) << U8(strText);
            }
            // Checked for refused runs as well: giving up early must still clear the busy flag.
            EXPECT_EQ(view.PrintBusy, 0);
        }
    }
}

// Our own Direct Print goes to the main window as 57608 after its preparation asked: the
// question comes once, and Yes prints the job.
TEST(TemplateView, DirectPrintThroughTheMainWindowAsksAboutAMissingFieldOnce)
{
    TempFolder folder;
    FtFileJobs::folder = folder.path();
    WriteText(folder / "data.csv", "Other\nR1\nR2\n");
    const std::string path = folder / "t.kbt";
    FtSaveTemplate(path, {"One"}, folder / "data.csv");
    // Unlike the test above, this one opens the document in a real main frame, since the command
    // has to travel through the main window and back to the view.
    FtOpenFrame open(path);
    ASSERT_NE(open.pDoc, nullptr);
    auto* pPage = static_cast<CExtTabModel*>(open.pDoc->GetTemplate().GetTemplatePage(0));
    ExtTabPendingShape& pending = pPage->GetPending();
    pending.bPending = 1;
    pending.nBindKind = kBindField;
    pending.strBindName = u"Name";
    ASSERT_NE(pPage->AddNewShape(3, CRect(10, 50, 200, 80)), nullptr);
    auto* pView = dynamic_cast<CQuorvantisView*>(open.pDoc->GetActivePrintView());
    ASSERT_NE(pView, nullptr);
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &FtFileJobs::Configure, nullptr);
    FtFileJobs::nJobs = 0;
    std::vector<std::string> unexpected;
    {
        CUiScript script([&unexpected](const CString& step) { unexpected.push_back(U8(step)); });
        // The answer is queued before the command is sent, because the question comes up while
        // OnCmdMsg is still running and there is no chance to answer it afterwards.
        script.AnswerMessageBox(IDYES);
        pView->OnCmdMsg(32812, CN_COMMAND, nullptr, nullptr);
        // Pending at 0 shows that the question was asked and took the answer; the single entry in
        // m_messages shows that it was not asked again on the way through the main window.
        EXPECT_EQ(script.Pending(), 0u) << "no question";
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_NE(U8(script.m_messages[0]).find("[Name]"), std::string::npos) << U8(script.m_messages[0]);
    }
    EXPECT_TRUE(unexpected.empty()) << unexpected[0];
    // Two records, but one job: a second job would mean that the command was carried out both by
    // the view and by way of the main window.
    EXPECT_EQ(FtFileJobs::nJobs, 1);
}

}  // namespace
