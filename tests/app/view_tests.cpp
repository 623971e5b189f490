// The template view on a page of an open template: the page shown with its master page, the
// double click on picture and PDF shapes and around the page, and the print and page commands
// whose dialogs the view reaches through its hooks.
#include "vdp/pxpdfshapes.h"
#include "vdp/pxpictureshapes.h"
#include "page/fotabpagemodel.h"
#include "childframe.h"
#include "quorvantisdoc.h"
#include "quorvantisview.h"

#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"
#include "../support/u8text.h"

#include "core/fopropdialogrunner.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "view/fodrawview.h"
#include "support/foglobals.h"
#include "tabs/fotabcontrolwnd.h"
#include "winapp.h"
#include "wnd_p.h"

#include "../support/xdisplay_tools.h"

#include <QImage>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

// The picture-space and PDF page shapes, recording where their own editing starts.
static std::vector<CPoint> g_vtEdits;
// T is a shape class. Only the start of editing is replaced, so the view's hit testing and
// selection still run against a real shape of that type.
template <class T>
class VtEditSpy : public T {
public:
    BOOL StartTextEdit(FOCanvasHooks*, int x, int y) override
    {
        // The point is kept as the caller passes it; the double click test compares it with
        // logical coordinates. T's own version isn't called, so no editor opens.
        g_vtEdits.emplace_back(x, y);
        return TRUE;
    }
};

namespace {

// The kit's start-up initialisation, which the sheet-tab windows ask for.
class ViewKitEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ui::EnsureApplication();
        FOInitGlobals(nullptr, 1);
    }
};
// The constant exists for its initialiser, which registers the environment before main runs.
// Googletest owns the object afterwards, so it must not be deleted here.
const auto* const kViewKitEnvironment = ::testing::AddGlobalTestEnvironment(new ViewKitEnvironment);

class ViewEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
// Googletest sets environments up in the order of registration, so this one follows the kit's.
const auto* const kViewEnv = ::testing::AddGlobalTestEnvironment(new ViewEnvironment);

CString VtW(const std::string& utf8) { return CString::FromUtf8(utf8); }

// A main frame that takes the direct print command instead of printing.
class VtMainFrame : public CMDIFrameWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Only the low word holds the command ID; the high word can carry a notification code.
        // Returning TRUE ends the routing here, so nothing is printed, while other commands reach
        // the base class.
        if (LOWORD(wParam) == 57608) {
            ++nDirectPrints;
            return TRUE;
        }
        return CMDIFrameWnd::OnCommand(wParam, lParam);
    }
    // The reprint test reads this to tell a choice that prints from an empty one that doesn't.
    int nDirectPrints = 0;
};

// A template of the pages (one "Front" by default) with a data file of three records, opened
// in a child frame.
struct VtOpenView {
    // Builds the template on disk first, then opens it through the application as a user would. A
    // failed step leaves the later pointers null, so a test has to assert the pointer it needs
    // before using it. The checks are EXPECT_ because googletest's fatal assertions can't be used
    // in a constructor.
    explicit VtOpenView(const TempFolder& dir, const std::vector<std::string>& pages = {"Front"})
    {
        const std::string data = dir / "people.csv";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // AddDataConnection is given its path. The header line isn't a record, which leaves Ann,
        // Bo and Cy.
        std::ofstream(data) << "Name\nAnn\nBo\nCy\n";
        const std::string path = dir / "t.kbt";
        {
            // The inner block destroys this manager before the document opens the saved file, so
            // the view works on what was loaded and not on these objects.
            CExtTabModelManager tmpl;
            for (const std::string& name : pages) {
                tmpl.SetCurrentPageIndex(-1);
                tmpl.NewPage(VtW(name));
            }
            EXPECT_TRUE(tmpl.AddDataConnection(VtW(data)));
            EXPECT_TRUE(tmpl.SaveToFile(VtW(path))) << U8(tmpl.GetFileError());
        }
        // The application takes over the template object. It has to be registered before
        // OpenDocumentFile, which uses it to create the document, child frame and view together.
        app.AddDocTemplate(new CMultiDocTemplate(0, RUNTIME_CLASS(CQuorvantisDoc), RUNTIME_CLASS(CChildFrame),
                                                 RUNTIME_CLASS(CQuorvantisView)));
        pMain = new VtMainFrame;
        if (!pMain->LoadFrame(1))
            return;
        // Set before the document is opened, because the new child frame belongs inside the
        // application's main window.
        app.m_pMainWnd = pMain;
        // The cast also turns a failed open or a document of another class into null, and the
        // lookup below is then skipped.
        pDoc = dynamic_cast<CQuorvantisDoc*>(app.OpenDocumentFile(VtW(path)));
        // Exactly one child frame is required, so pFrame can't belong to some other window. pView
        // is the view of the first page, whatever the number of pages.
        if (pDoc && pMain->GetChildFrames().size() == 1)
            if ((pFrame = dynamic_cast<CChildFrame*>(pMain->GetChildFrames()[0])))
                pView = dynamic_cast<CQuorvantisView*>(pFrame->GetPageTabs().GetPageViewAt(0));
    }
    ~VtOpenView()
    {
        // The document closes while the main frame still exists. The frame goes next, and the
        // application's pointer is cleared last, so that app isn't left pointing at a destroyed
        // window when its own destructor runs.
        if (pDoc)
            pDoc->OnCloseDocument();
        pMain->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    // Dereferences pView unchecked, so call it only after the test has asserted that pView isn't
    // null.
    CFODataModel* Page() const { return pView->GetCurrentModel(); }

    // Declared first, so it is constructed before the windows are made and destroyed after the
    // destructor body has closed them.
    CWinApp app;
    VtMainFrame* pMain = nullptr;
    CQuorvantisDoc* pDoc = nullptr;
    CChildFrame* pFrame = nullptr;
    CQuorvantisView* pView = nullptr;
};

// The page models for which the page number dialog was asked, in order of the calls.
std::vector<CFODataModel*> g_vtNumberDialogs;
int VtPageNumberDialog(FOPropDialogRun& run)
{
    // Records the page and answers as a cancelled dialog would, so the test never waits for a
    // user.
    g_vtNumberDialogs.push_back(run.pModel);
    return IDCANCEL;
}

TEST(TemplateViewPage, PagesShowWithTheirMasterPageUntilPrinting)
{
    TempFolder dir;
    VtOpenView open(dir);
    ASSERT_NE(open.pView, nullptr);
    EXPECT_TRUE(open.pView->GetPageModeOption());
    EXPECT_EQ(open.Page()->GetShownPageMode(), 2);
    // Printing starts from the normal page.
    CFODataModel* pPage = open.Page();
    // Band editing needs a master shape, so the test stops here if the page has none.
    ASSERT_NE(pPage->GetMasterShape(), nullptr);
    // Enters band editing on purpose; without it the check after PrepareViewForPrint would pass
    // even if that call did nothing.
    pPage->BeginEditMaster();
    ASSERT_TRUE(pPage->IsEditingBand());
    open.pView->PrepareViewForPrint(FALSE);
    EXPECT_FALSE(pPage->IsEditingBand());
    // The base view has the option off, which shows that the mode checked above comes from the
    // template view and isn't a default of the kit.
    CFODrawView plain;
    EXPECT_FALSE(plain.GetPageModeOption());
}

TEST(TemplateViewPage, APartNameTitlesTheDocumentAndAnEmptyOneDoesNot)
{
    TempFolder dir;
    VtOpenView open(dir);
    ASSERT_NE(open.pView, nullptr);
    open.pView->SetDocumentTitleIfAny(u"Part 1-1000");
    // The empty name comes second so that there is a title to lose; the first one must survive it.
    open.pView->SetDocumentTitleIfAny(CString());
    EXPECT_EQ(U8(open.pDoc->GetTitle()), "Part 1-1000");
}

TEST(TemplateViewPage, DoubleClickEditsPicturesAndOpensTheHeaderFooterSetting)
{
    TempFolder dir;
    VtOpenView open(dir);
    ASSERT_NE(open.pView, nullptr);
    CQuorvantisView& view = *open.pView;
    CFODataModel* pPage = open.Page();
    // Shapes and click points are all placed relative to this rectangle, so the test doesn't
    // depend on where the canvas starts.
    const CRect rcCanvas = pPage->GetCanvasRect();
    ASSERT_FALSE(rcCanvas.IsRectEmpty());
    auto* pExt = dynamic_cast<CExtTabModel*>(pPage);
    ASSERT_NE(pExt, nullptr);
    // Covers 10 to 110 across and 10 to 40 down from the canvas corner, so the click at (60, 25)
    // lands in its centre.
    CFODrawShape* pText = pExt->AddNewShape(2, CRect(rcCanvas.left + 10, rcCanvas.top + 10, rcCanvas.left + 110,
                                                     rcCanvas.top + 40), u"Text");
    // Builds a shape from the four corners, clockwise from the top left, and hands it to the page.
    // The returned pointer is only borrowed and stays good while the page keeps the shape.
    auto addShape = [&](CFODrawShape* p, const CRect& rc) {
        FOPPointList points;
        points.Add(CPoint(rc.left, rc.top));
        points.Add(CPoint(rc.right, rc.top));
        points.Add(CPoint(rc.right, rc.bottom));
        points.Add(CPoint(rc.left, rc.bottom));
        p->CreateFromPoints(points, CString());
        pPage->GetShapeList()->AddRefAppend(p);  // the page holds the only reference
        return p;
    };
    const CPoint ptOrigin = rcCanvas.TopLeft();
    // Spans (10, 100) to (110, 200), with the click at its centre (60, 150). The PDF shape spans
    // (150, 100) to (250, 200), with its click at (200, 150). The point (300, 300) lies outside
    // all three shapes.
    CFODrawShape* pPicture = addShape(new VtEditSpy<CPXImageSpace>, CRect(ptOrigin + CPoint(10, 100), ptOrigin + CPoint(110, 200)));
    CFODrawShape* pPdf = addShape(new VtEditSpy<CPXAPDFLShape>, CRect(ptOrigin + CPoint(150, 100), ptOrigin + CPoint(250, 200)));
    // The lambda fixes the dialog kind, leaving a setter that takes just the function. With the
    // recorder in place, a header and footer click is logged instead of opening a window.
    ScopedRestore<FOPropDialogRunner> runner(
        [](FOPropDialogRunner pfn) { return FOSetPropDialogRunner(FO_PROPDLG_PAGENUMBER, pfn); }, &VtPageNumberDialog);
    g_vtNumberDialogs.clear();

    struct Case {
        CPoint ptLogical;
        CFODrawShape* pEdited;  // the picture or PDF shape that starts editing
        bool bHeaderFooter;
        // The result expected from OnPageDblClk; false means the view leaves the click to the
        // canvas.
        bool bHandled;
    };
    const Case cases[] = {
        {ptOrigin + CPoint(60, 150), pPicture, false, true},
        {ptOrigin + CPoint(200, 150), pPdf, false, true},
        {CPoint(ptOrigin.x + 60, rcCanvas.top - 30), nullptr, true, true},     // above the page
        {CPoint(ptOrigin.x + 60, rcCanvas.bottom + 30), nullptr, true, true},  // below it
        {ptOrigin + CPoint(60, 25), nullptr, false, false},                    // a text shape: the canvas's
        {ptOrigin + CPoint(300, 300), nullptr, false, false},                  // the empty page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ptLogical.x << "," << c.ptLogical.y);
        g_vtEdits.clear();
        g_vtNumberDialogs.clear();
        // Drops the selection of the previous case, which could otherwise satisfy the selection
        // checks below.
        view.ClearSelection(FALSE, TRUE, TRUE);
        // LPtoDPPoint converts in place, so it gets a copy and the logical point stays available
        // for the comparison.
        CPoint pt = c.ptLogical;
        view.LPtoDPPoint(&pt);
        EXPECT_EQ(view.OnPageDblClk(0, pt) != FALSE, c.bHandled);
        if (c.pEdited) {
            // Fatal, because the next lines index the first entry.
            ASSERT_EQ(g_vtEdits.size(), 1u);
            // The point goes from logical to device units and back, so rounding may move it by one
            // unit.
            EXPECT_LE(std::abs(g_vtEdits[0].x - c.ptLogical.x), 1);
            EXPECT_LE(std::abs(g_vtEdits[0].y - c.ptLogical.y), 1);
            EXPECT_EQ(view.GetSelectionCount(), 1);
            EXPECT_EQ(view.GetFirstSelected(), c.pEdited);
        } else {
            EXPECT_TRUE(g_vtEdits.empty());
        }
        // Comparing whole lists checks both the number of dialogs and the page they were opened
        // for.
        EXPECT_EQ(g_vtNumberDialogs, c.bHeaderFooter ? std::vector<CFODataModel*>{pPage} : std::vector<CFODataModel*>{});
    }
    (void)pText;
    // The window's double click goes the same way.
    g_vtNumberDialogs.clear();
    CPoint ptAbove(ptOrigin.x + 60, rcCanvas.top - 30);
    view.LPtoDPPoint(&ptAbove);
    // Sends device coordinates packed in lParam, so this also covers the message handler that the
    // direct calls above bypass.
    view.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(ptAbove.x, ptAbove.y));
    EXPECT_EQ(g_vtNumberDialogs.size(), 1u);
}

// The dialogs of the commands, as calls.
struct VtDialogHooks : CQuorvantisViewHooks {
    BOOL ChooseReprintRecords(CExtTabModelManager&, int nSelected, CArray<int, int>& arGroups,
                              CStringArray& arPages) override
    {
        // Logged before the answer is looked at, so a refused dialog still shows up in calls.
        calls.push_back("reprint " + std::to_string(nSelected));
        if (!bAnswer)
            return FALSE;
        // Groups and page lists are parallel: entry i of one belongs to entry i of the other. With
        // reprintGroups empty the dialog is accepted but chooses nothing, a case the reprint test
        // uses.
        for (int nGroup : reprintGroups) {
            arGroups.Add(nGroup);
            arPages.Add(u"Front");
        }
        return TRUE;
    }
    BOOL EditSplitPrint(CExtTabModelManager&, CQvSplitPrintChoice& choice) override
    {
        // Logs what the view proposes before the choice is changed.
        calls.push_back("split dialog " + U8(choice.strName) + " " + std::to_string(choice.nLastRecord));
        // Acts as a user who clears the name and starts at record 2. The view then has to supply a
        // name: the proposal "people.csv#RANGE#" comes back to SplitPrint as "people.csv", with
        // records 2-3 and the proposed split size of 1000.
        choice.strName = CString();
        choice.nFirstRecord = 2;
        return bAnswer;
    }
    void SplitPrint(CQuorvantisView&, const CQvSplitPrintChoice& choice) override
    {
        calls.push_back("split " + U8(choice.strName) + " " + std::to_string(choice.nFirstRecord) + "-" +
                        std::to_string(choice.nLastRecord) + " " + std::to_string(choice.nSplitSize));
    }
    BOOL EditHistoryFields(CExtTabModelManager&) override
    {
        calls.push_back("history fields");
        return bAnswer;
    }
    void ShowPrintHistory(CQuorvantisView&) override { calls.push_back("history"); }
    BOOL EditEmbedPostScript(CExtTabModelManager&) override
    {
        calls.push_back("postscript");
        return bAnswer;
    }
    BOOL ChangeBackground(CFODataModel& page) override
    {
        calls.push_back("background " + U8(page.GetPageName()));
        return bAnswer;
    }
    void ShowComponentsList(CFODataModel& page, CQuorvantisView&) override
    {
        calls.push_back("components " + U8(page.GetPageName()));
    }
    // The reply of the dialogs that return one; the void hooks ignore it.
    BOOL bAnswer = TRUE;
    std::vector<int> reprintGroups;
    // Kept in call order, since the tests compare the whole list and would notice an extra or
    // swapped call.
    std::vector<std::string> calls;
};

TEST(TemplateViewPage, PrintAndPageCommandsRunTheirDialogs)
{
    TempFolder dir;
    VtOpenView open(dir);
    ASSERT_NE(open.pView, nullptr);
    CQuorvantisView& view = *open.pView;
    VtDialogHooks hooks;
    // Declared after hooks and so destroyed before it, which means the slot is let go while the
    // object still exists.
    ScopedRestore<CQuorvantisViewHooks*> viewSlot(&SetQuorvantisViewHooks, &hooks, nullptr);
    const std::string page = U8(open.Page()->GetPageName());
    struct Case {
        UINT nID;
        BOOL bAnswer;
        std::vector<std::string> calls;
        bool bPageModified;
    };
    // A page becomes modified only when an editing dialog is accepted: history fields, PostScript
    // or background. Split print and the two display commands leave it unmodified even with TRUE,
    // and a refused split dialog must not reach SplitPrint.
    const Case cases[] = {
        {ID_QV_SPLIT_PRINT, TRUE, {"split dialog people.csv#RANGE# 3", "split people.csv 2-3 1000"}, false},
        {ID_QV_SPLIT_PRINT, FALSE, {"split dialog people.csv#RANGE# 3"}, false},
        {ID_QV_LOG_OPTIONS, TRUE, {"history fields"}, true},
        {ID_QV_LOG_OPTIONS, FALSE, {"history fields"}, false},
        {ID_QV_LOG_VIEWER, TRUE, {"history"}, false},
        {ID_QV_EMBED_POSTSCRIPT, TRUE, {"postscript"}, true},
        {ID_QV_EMBED_POSTSCRIPT, FALSE, {"postscript"}, false},
        {ID_QV_CHANGE_BACKGROUND, TRUE, {"background " + page}, true},
        {ID_QV_CHANGE_BACKGROUND, FALSE, {"background " + page}, false},
        {ID_QV_SHAPES_PROPERTIES, TRUE, {"components " + page}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        hooks.calls.clear();
        hooks.bAnswer = c.bAnswer;
        // An accepted case before this one may have set the flag, so it is cleared to show the
        // effect of this command alone.
        open.Page()->SetModifiedFlag(FALSE);
        view.SendMessage(WM_COMMAND, MAKEWPARAM(c.nID, 0), 0);
        EXPECT_EQ(hooks.calls, c.calls);
        EXPECT_EQ(open.Page()->IsModified() != FALSE, c.bPageModified);
    }

    // Reprint: the chosen groups go to the reprint list and a direct print follows; nothing
    // chosen prints nothing.
    hooks.bAnswer = TRUE;
    hooks.calls.clear();
    // reprintGroups is still empty here, so the dialog is accepted without a choice and the print
    // count must stay 0.
    view.SendMessage(WM_COMMAND, MAKEWPARAM(ID_QV_REPRINT, 0), 0);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"reprint 3"});
    EXPECT_EQ(open.pMain->nDirectPrints, 0);
    hooks.reprintGroups = {0, 2};
    view.SendMessage(WM_COMMAND, MAKEWPARAM(ID_QV_REPRINT, 0), 0);
    // Fatal, because the entries are indexed next. Groups 0 and 2 arrive in that order, so entry 1
    // holds group 2.
    ASSERT_EQ(view.ReprintGroups.GetSize(), 2);
    EXPECT_EQ(view.ReprintGroups[1], 2);
    EXPECT_EQ(U8(view.ReprintPageLists[0]), "Front");
    EXPECT_EQ(open.pMain->nDirectPrints, 1);
}

// ---- The sheet tabs on a real screen

class XDisplaySheetTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running. The platform must be xcb because
        // Qt's other platforms don't put their windows on the X screen that the tools read.
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        // xdotool supplies mouse and keyboard input, import takes the screenshot and compare
        // counts differing pixels.
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
    }
};

TEST_F(XDisplaySheetTabs, ScreenShowsOneTabPerPageAndAClickedTabShowsItsPage)
{
    using xdisplay::Tool;
    const std::vector<std::vector<std::string>> cases = {{"Front"}, {"Front", "Back", "Inside pages"}};
    for (const std::vector<std::string>& pages : cases) {
        SCOPED_TRACE(pages.size());
        TempFolder dir;
        VtOpenView open(dir, pages);
        ASSERT_NE(open.pFrame, nullptr);
        // A fixed place and size keep the strip inside the root window, from which the screenshot
        // is cropped.
        open.pMain->MoveWindow(CRect(0, 0, 900, 600));
        open.pMain->ShowWindow(SW_SHOW);
        CFOTabControlWnd* pStrip = open.pFrame->GetPageTabs().GetTabControl();
        QWidget* w = pStrip->GetWidget();
        // The native window handle can be null at first, so it is tested before isExposed. A
        // screenshot taken before exposure could miss the strip.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return w->isVisible() && w->window()->windowHandle() &&
                                                   w->window()->windowHandle()->isExposed(); }));
        xdisplay::Pump(300);
        ASSERT_EQ(pStrip->GetTabCount(), static_cast<int>(pages.size()));

        // The screen shows the strip as the window draws it (the focus line under the current
        // tab may differ: at most one row of pixels).
        const QString folder = QString::fromStdString(dir.path());
        const QString grabFile = folder + QStringLiteral("/grab.png"), shotFile = folder + QStringLiteral("/shot.png");
        // Grabs through the top-level window, cut to the strip's area. RGB32 drops the alpha
        // channel, which a screenshot has no use for.
        const QImage grab =
            w->window()->grab(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size())).toImage().convertToFormat(
                QImage::Format_RGB32);
        ASSERT_TRUE(grab.save(grabFile));
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        // ImageMagick geometry, width x height + left + top: a strip of 900 by 25 at (0, 575)
        // gives "900x25+0+575".
        const QString crop = QStringLiteral("%1x%2+%3+%4").arg(grab.width()).arg(grab.height()).arg(at.x()).arg(at.y());
        // +repage discards the offset that cropping leaves in the image, so both files start at
        // their own origin when compared.
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                        crop, QStringLiteral("+repage"), shotFile});
        QString err;
        // The AE metric is the number of differing pixels. compare writes it to the error stream,
        // hence err, and "null:" throws the difference image away.
        Tool(QStringLiteral("compare"),
             {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")}, &err);
        bool bNumber = false;
        const int nDiffering = err.trimmed().toInt(&bNumber);
        // If compare fails, err holds a message instead of a number; toInt would give 0, which
        // would look like a perfect match without this check.
        ASSERT_TRUE(bNumber) << err.toStdString();
        EXPECT_LE(nDiffering, grab.width()) << crop.toStdString();

        // One drawn tab per page: each tab's part of the screenshot carries its caption, so no
        // two are alike and none is plain.
        const QImage shot(shotFile);
        ASSERT_FALSE(shot.isNull());
        std::vector<QImage> tabs;
        for (int i = 0; i < pStrip->GetTabCount(); ++i) {
            CRect rc;
            ASSERT_TRUE(pStrip->GetTabRect(i, &rc));
            // Copying beyond the edge would fill the rest with blank pixels and distort the colour
            // count.
            ASSERT_LE(rc.right, shot.width());
            const QImage tab = shot.copy(rc.left, rc.top, rc.Width(), rc.Height());
            std::set<QRgb> colours;
            for (int y = 0; y < tab.height(); ++y)
                for (int x = 0; x < tab.width(); ++x)
                    colours.insert(tab.pixel(x, y));
            EXPECT_GT(colours.size(), 2u) << "tab " << i;
            // Comparing with the tabs collected so far covers each pair once.
            for (const QImage& other : tabs)
                EXPECT_NE(other, tab) << "tab " << i;
            tabs.push_back(tab);
        }

        // A click on the last tab shows its page.
        if (pages.size() > 1) {
            CRect rc;
            pStrip->GetTabRect(pStrip->GetTabCount() - 1, &rc);
            const QPoint pt = w->mapToGlobal(QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
            Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(pt.x()),
                                             QString::number(pt.y()), QStringLiteral("click"), QStringLiteral("1")});
            // The click travels through the X server and arrives later, so the test polls for the
            // change.
            EXPECT_TRUE(xdisplay::WaitFor([&] { return pStrip->m_nCurrent == pStrip->GetTabCount() - 1; }, 3000));
            CView* pLast = open.pFrame->GetPageTabs().GetPageViewAt(pStrip->GetTabCount() - 1);
            ASSERT_NE(pLast, nullptr);
            EXPECT_TRUE(pLast->IsWindowVisible());
            EXPECT_FALSE(open.pFrame->GetPageTabs().GetPageViewAt(0)->IsWindowVisible());
        }
    }
}


TEST_F(XDisplaySheetTabs, DoubleClickAndTypingRenamesATab)
{
    using xdisplay::Tool;
    TempFolder dir;
    VtOpenView open(dir, {"Front", "Back", "Inside pages"});
    ASSERT_NE(open.pFrame, nullptr);
    open.pMain->MoveWindow(CRect(0, 0, 900, 600));
    open.pMain->ShowWindow(SW_SHOW);
    CFOMultiPageTabWnd& tabs = open.pFrame->GetPageTabs();
    CFOTabControlWnd* pStrip = tabs.GetTabControl();
    QWidget* w = pStrip->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return w->isVisible() && w->window()->windowHandle() &&
                                               w->window()->windowHandle()->isExposed(); }));
    xdisplay::Pump(300);
    CRect rc;
    // Index 1 is the second tab, "Back", which isn't the first page's tab.
    ASSERT_TRUE(pStrip->GetTabRect(1, &rc));
    const QPoint pt = w->mapToGlobal(QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
    // The first click makes tab 2 current, the second opens the editor over it.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(pt.x()), QString::number(pt.y()),
                                     QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                     QStringLiteral("1")});
    // Fatal, because keys sent without an open editor would go to some other window.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return tabs.GetRenameEditor() != nullptr; }, 3000));
    EXPECT_EQ(tabs.GetActivePageIndex(), 1);
    xdisplay::Pump(100);
    // Selects the old caption so that the typed text replaces it; otherwise "Sales" could end up
    // joined to "Back".
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+a")});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("Sales")});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    // The editor's disappearance marks the end of the rename, so the captions are read only after
    // it.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return tabs.GetRenameEditor() == nullptr; }, 3000));
    // The new name must reach both the tab's caption and the page model's, which are stored
    // separately.
    EXPECT_EQ(pStrip->GetTabItem(1)->m_strCaption.ToUtf8(), "Sales");
    auto* pPage = dynamic_cast<CFOTabPageModel*>(tabs.GetPageModelAt(1));
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetCaption().ToUtf8(), "Sales");
}

}  // namespace
