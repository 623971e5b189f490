// The processor as a user meets it with the bundled sample open: moving through the records
// repaints the canvas, the print preview takes the window's place and steps through the records,
// the document's Save and Close commands, the window's size, and the ribbon's buttons; a resized
// window shows what a full repaint draws; Design Template starts the designer, whose save the
// processor offers to reload.
#include "processor_end.h"
#include "childframe.h"
#include "mainframe.h"
#include "processorapp.h"
#include "quorvantisdoc.h"
#include "quorvantisview.h"

#include "../support/reference_image.h"
#include "../support/scoped_env.h"
#include "../support/tempfolder.h"
#include "../support/xdisplay_tools.h"

#include "datagrids.h"
#include "dc.h"
#include "format/formatsupport.h"
#include "format/nlsformat.h"
#include "vdp/pxamountshapes.h"
#include "dockpane.h"
#include "page/fodatamodel.h"
#include "languagedlg.h"
#include "print.h"
#include "programfolders.h"
#include "pxpreviewview.h"
#include "pxsetupdialogs.h"
#include "pxtabpageview.h"
#include "registry.h"
#include "ribbon.h"
#include "systemconfig.h"
#include "uiscript.h"
#include "view/fodrawview.h"
#include "wnd_p.h"
#include "controls/comboboxes.h"
#include "controls/imagebutton.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QIcon>
#include <QScrollBar>
#include <QTimer>
#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class RcEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
const auto* const kRcEnv = ::testing::AddGlobalTestEnvironment(new RcEnvironment);

CString RcS(const std::string& s) { return CString::FromUtf8(s); }

// The texts one page of the print view draws.
std::string RcPageTexts(CView& view, CPrintInfo& info, UINT nPage)
{
    CRecordingDC dc(794, 1123, 96);
    dc.m_bPrinting = TRUE;
    info.m_nCurPage = nPage;
    view.OnPrepareDC(&dc, &info);
    info.m_rectDraw.SetRect(0, 0, 794, 1123);
    view.OnPrint(&dc, &info);
    std::string out;
    for (const CString& s : dc.GetCalls())
        out += s.ToUtf8() + "\n";
    return out;
}

// The processor started as its program starts, settings and data of this test alone, the
// sample beside its data.
class RecordsApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strOldSettings = GetSettingsRoot();
        SetSettingsRoot(RcS(m_dir / "config"));
        SetDataRoot(RcS(m_dir / "data"));
        SetModuleFolder(RcS(m_dir.path()));
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
        for (const char* name : {"sample.kbt", "sample.csv"})
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_dir / name);
    }
    void TearDown() override
    {
        EndProcessor(m_pApp, false);
        GetSystemConfig() = CSystemConfig();
        SetModuleFolder(CString());
        SetDataRoot(CString());
        SetSettingsRoot(m_strOldSettings);
    }
    CMainFrame* Start()
    {
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
        m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
        // The first start asks for the user's information wherever someone can answer: under a
        // script and on a screen.
        if (CUiScript::GetCurrent() || QGuiApplication::platformName() != u"offscreen") {
            CUiScript firstStart([](const CString&) {});
            firstStart.RunDialog([](CDialog& d) { d.EndDialog(IDCANCEL); });
            EXPECT_TRUE(m_pApp->InitInstance());
        } else {
            EXPECT_TRUE(m_pApp->InitInstance());
        }
        return dynamic_cast<CMainFrame*>(m_pApp->m_pMainWnd);
    }
    CQuorvantisDoc* OpenSample()
    {
        return dynamic_cast<CQuorvantisDoc*>(m_pApp->OpenDocumentFile(RcS(m_dir / "sample.kbt")));
    }
    // Started, the sample open and shown in the print preview (its set-up answered with OK).
    CFOPreviewView* PreviewSample(CUiScript& script)
    {
        CMainFrame* pMain = Start();
        if (!pMain || !OpenSample())
            return nullptr;
        script.RunDialog([](CDialog& dlg) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
        Command(pMain, ID_PX_FILE_PRINT_PREVIEW);
        auto* pPreview = dynamic_cast<CFOPreviewView*>(pMain->CFrameWnd::GetActiveView());
        xdisplay::Pump(100);
        return pPreview;
    }
    // The bar of a preview of a canvas view, null for any other.
    static CFOPreviewBar* BarOf(CFOPreviewView* pPreview)
    {
        auto* pView = pPreview ? dynamic_cast<CFODrawView*>(pPreview->GetPrintView()) : nullptr;
        return pView ? pView->GetPreviewBar() : nullptr;
    }
    static CQuorvantisView* ShownView(CMainFrame* pMain)
    {
        auto* pChild = dynamic_cast<CChildFrame*>(pMain->MDIGetActive());
        if (!pChild)
            return nullptr;
        CFOMultiPageTabWnd& tabs = pChild->GetPageTabs();
        return dynamic_cast<CQuorvantisView*>(tabs.GetPageViewAt(tabs.GetActivePageIndex()));
    }
    void Command(CMainFrame* pMain, UINT nID) { pMain->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }

    TempFolder m_dir;
    CString m_strOldSettings;
    std::unique_ptr<CProcessorApp> m_pApp;
};

class XDisplayRecords : public RecordsApp {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        RecordsApp::SetUp();
    }
    static bool Exposed(QWidget* w)
    {
        return w->isVisible() && w->window()->windowHandle() && w->window()->windowHandle()->isExposed();
    }
    // What the screen shows of the widget against the widget's own drawing.
    QString ScreenAgainstGrab(QWidget* w, const QString& tag)
    {
        const QImage grab = w->grab().toImage();
        return xdisplay::ScreenDiff(grab, QRect(w->mapToGlobal(QPoint(0, 0)), w->size()),
                                    QString::fromStdString(m_dir.path()), tag);
    }
    QImage Shot(QWidget* w, const QString& tag)
    {
        ScreenAgainstGrab(w, tag);
        return QImage(QString::fromStdString(m_dir / (tag.toStdString() + "_shot.png")));
    }
};

TEST_F(XDisplayRecords, NextRecordRepaintsTheCanvasWithTheSecondRecord)
{
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    CQuorvantisDoc* pDoc = OpenSample();
    ASSERT_NE(pDoc, nullptr);
    CQuorvantisView* pView = ShownView(pMain);
    ASSERT_NE(pView, nullptr);
    QWidget* w = pView->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return Exposed(w); }));

    Command(pMain, ID_QV_FIRST_RECORD);
    xdisplay::Pump(400);
    ASSERT_EQ(pDoc->GetCurrentRecordGroup(), 0);
    const QImage first = Shot(w, QStringLiteral("first"));
    ASSERT_FALSE(first.isNull());

    // Moving on redraws what the window shows at once: no scroll, no other repaint asked.
    Command(pMain, ID_QV_NEXT_RECORD);
    xdisplay::Pump(400);
    ASSERT_EQ(pDoc->GetCurrentRecordGroup(), 1);
    const QImage second = Shot(w, QStringLiteral("second"));
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(first != second) << "the screen kept its picture";
    // What the canvas draws from scratch is what the screen already shows.
    const BOOL bWhole = TRUE;
    pView->InvalidateDocRect(FALSE, FALSE, &bWhole);
    xdisplay::Pump(300);
    EXPECT_EQ(ScreenAgainstGrab(w, QStringLiteral("redrawn")), QStringLiteral("0"));
    // And it is the second record's page.
    CFODataModel* pPage = pView->GetCurrentModel();
    ASSERT_NE(pPage, nullptr);
    CRecordingDC dc(w->width(), w->height(), 96);
    dc.SetLogTextState(TRUE);
    pPage->DrawShapes(&dc, CRect(-100000, -100000, 100000, 100000));
    std::string texts;
    for (const CString& s : dc.GetCalls())
        texts += s.ToUtf8() + "\n";
    EXPECT_NE(texts.find("Bruno Conti"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("Ann Berg"), std::string::npos) << texts;
    EXPECT_TRUE(unexpected.empty()) << unexpected.front().ToUtf8();
}

TEST_F(XDisplayRecords, PreviewTakesTheWindowAndNextShowsTheSecondRecord)
{
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(OpenSample(), nullptr);
    CQuorvantisView* pView = ShownView(pMain);
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(xdisplay::WaitFor([&] { return Exposed(pView->GetWidget()); }));

    // The options dialog comes first; OK with every record.
    bool bAsked = false;
    script.RunDialog([&](CDialog& dlg) {
        bAsked = dlg.IsKindOf(RUNTIME_CLASS(CZelPreviewDialog));
        dlg.CheckRadioButton(3918, 3921, 3919);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Command(pMain, ID_PX_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(bAsked);
    CFOPreviewView* pPreview = nullptr;
    ASSERT_TRUE(xdisplay::WaitFor([&] {
        pPreview = dynamic_cast<CFOPreviewView*>(pMain->CFrameWnd::GetActiveView());
        return pPreview && Exposed(pPreview->GetWidget());
    }));
    xdisplay::Pump(400);

    // The preview stands in the place of the child windows, which are hidden.
    QWidget* pw = pPreview->GetWidget();
    EXPECT_FALSE(pMain->GetMdiArea()->isVisible());
    EXPECT_GT(pw->height(), pMain->GetWidget()->height() / 2);
    // The printer list stands second on the bar, between Print and Next.
    ASSERT_NE(pPreview->GetPrinterBox(), nullptr);
    {
        CFOPreviewBar* pBarOfView = pView->GetPreviewBar();
        ASSERT_NE(pBarOfView, nullptr);
        const auto xOf = [](CWnd* w) { return w->GetWidget()->geometry().x(); };
        const int xList = xOf(pPreview->GetPrinterBox());
        EXPECT_GT(xList, xOf(pBarOfView->GetButton(ID_PREVIEW_PRINT)));
        EXPECT_LT(xList, xOf(pBarOfView->GetButton(ID_PREVIEW_NEXT)));
        EXPECT_TRUE(pPreview->GetPrinterBox()->GetWidget()->isVisible());
    }
    EXPECT_EQ(pPreview->GetCurrentPage(), 1u);
    EXPECT_EQ(ScreenAgainstGrab(pw, QStringLiteral("page1")), QStringLiteral("0"));
    const QImage page1 = Shot(pw, QStringLiteral("page1b"));
    const std::string texts1 = RcPageTexts(*pView, *pPreview->GetPrintInfo(), 1);
    EXPECT_NE(texts1.find("Ann Berg"), std::string::npos) << texts1;

    // A click on Next shows the second record's page.
    CFOPreviewBar* pBar = pView->GetPreviewBar();
    ASSERT_NE(pBar, nullptr);
    CButton* pNext = pBar->GetButton(ID_PREVIEW_NEXT);
    ASSERT_NE(pNext, nullptr);
    QWidget* nw = pNext->GetWidget();
    const QPoint at = nw->mapToGlobal(QPoint(nw->width() / 2, nw->height() / 2));
    xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                               QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pPreview->GetCurrentPage() == 2u; }, 3000));
    xdisplay::Pump(400);
    EXPECT_EQ(ScreenAgainstGrab(pw, QStringLiteral("page2")), QStringLiteral("0"));
    EXPECT_TRUE(Shot(pw, QStringLiteral("page2b")) != page1) << "the screen kept page 1";
    const std::string texts2 = RcPageTexts(*pView, *pPreview->GetPrintInfo(), 2);
    EXPECT_NE(texts2.find("Bruno Conti"), std::string::npos) << texts2;

    // Closing gives the window back to the child frames.
    pPreview->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREVIEW_CLOSE, 0), 0);
    xdisplay::Pump(200);
    EXPECT_TRUE(pMain->GetMdiArea()->isVisible());
    EXPECT_TRUE(unexpected.empty()) << unexpected.front().ToUtf8();
}

// ---- Save and Close through the commands

TEST_F(RecordsApp, SaveAndCloseCommandsReachTheDocument)
{
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    CQuorvantisDoc* pDoc = OpenSample();
    ASSERT_NE(pDoc, nullptr);
    const std::string path = m_dir / "sample.kbt";
    std::filesystem::resize_file(path, 0);  // what a save writes back is seen

    pDoc->SetModifiedFlag(TRUE);
    Command(pMain, ID_FILE_SAVE);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    // Close: the document and its window go (it saves itself on the way).
    Command(pMain, ID_FILE_CLOSE);
    std::vector<CString> open;
    m_pApp->GetOpenDocumentPaths(open);
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(pMain->MDIGetActive(), nullptr);
    EXPECT_TRUE(unexpected.empty()) << unexpected.front().ToUtf8();
}

// A template that opens with its data brings the Data center out of its tab with the records.
TEST_F(RecordsApp, OpeningATemplateWithDataRevealsTheDataCenter)
{
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    CDockablePane* pPane = pMain->GetPane(ID_PANE_DATA);
    ASSERT_NE(pPane, nullptr);
    ASSERT_TRUE(pPane->IsPaneVisible());
    EXPECT_TRUE(pPane->IsAutoHideMode());  // no template yet: only its tab
    // The tab shows its whole caption beside its buttons.
    {
        QWidget* dock = pPane->GetWidget();
        while (dock && !qobject_cast<QDockWidget*>(dock))
            dock = dock->parentWidget();
        ASSERT_NE(dock, nullptr);
        xdisplay::Pump(50);
        EXPECT_GT(dock->width(), dock->fontMetrics().horizontalAdvance(dock->windowTitle()) + 24)
            << dock->windowTitle().toStdString();
    }
    ASSERT_NE(OpenSample(), nullptr);
    xdisplay::Pump(100);
    EXPECT_FALSE(pPane->IsAutoHideMode());
    ASSERT_NE(pPane->GetContent(), nullptr);
    QWidget* grid = pPane->GetContent()->GetWidget();
    EXPECT_TRUE(grid->isVisibleTo(pMain->GetWidget()));
    // Its rows show: the pane is as high as it was made (120), not its title bar's height.
    EXPECT_GT(grid->height(), 60);
    EXPECT_TRUE(unexpected.empty()) << unexpected.front().ToUtf8();
}

// The preview's page stands on grey, also where the page's centring moved the drawing's origin
// and where the scroll bars, hidden, gave their place back.
TEST_F(RecordsApp, PreviewBackgroundIsGreyAllAroundThePage)
{
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CFOPreviewView* pPreview = PreviewSample(script);
    ASSERT_NE(pPreview, nullptr);
    QWidget* pw = pPreview->GetWidget();
    CRect rcClient;
    pPreview->GetClientRect(&rcClient);
    ASSERT_GT(rcClient.Width(), 600);  // wider than the page: the page stands in the middle
    const QImage shot = pw->grab().toImage();
    const QColor grey(128, 128, 128);
    // Left of the page and above it, where the centred drawing's origin lies inside the window;
    // right of it and below it, where the scroll bars stood.
    const QPoint points[] = {{2, 2}, {2, rcClient.Height() / 2}, {rcClient.Width() / 2, 2},
                             {rcClient.Width() - 3, rcClient.Height() / 2}, {rcClient.Width() / 2, rcClient.Height() - 3}};
    for (const QPoint& at : points)
        EXPECT_EQ(shot.pixelColor(at), grey) << at.x() << "," << at.y();
    pPreview->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREVIEW_CLOSE, 0), 0);
    EXPECT_TRUE(unexpected.empty()) << unexpected.front().ToUtf8();
}

// The preview bar's printer box is one flat box with one drop-down arrow: no scroll bar of the
// box's own beside it, and its flat face covers the whole box.
TEST_F(RecordsApp, PreviewPrinterBoxHasOneDropDownArrow)
{
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CFOPreviewView* pPreview = PreviewSample(script);
    ASSERT_NE(pPreview, nullptr);
    CFOPFlatComboBox* pBox = pPreview->GetPrinterBox();
    ASSERT_NE(pBox, nullptr);
    QWidget* w = pBox->GetWidget();
    ASSERT_NE(w, nullptr);
    for (QScrollBar* bar : w->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(bar->isVisibleTo(w)) << "a scroll bar of the box itself";
    CRect rc;
    pBox->GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), w->width());
    // The face is the flat one to the box's right edge: the button's frame closes it there.
    const QImage shot = w->grab().toImage();
    const QImage face = [&] {
        CImageDC dc(w->width(), w->height(), 96);
        pBox->PaintFlat(&dc);
        dc.Flush();
        return dc.GetImage()->copy();
    }();
    ASSERT_EQ(shot.size(), face.size());
    int nApart = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = w->width() - 24; x < w->width(); ++x)
            nApart += (shot.pixel(x, y) & 0xFFFFFF) != (face.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(nApart, 0) << "the box's right end is not its flat face";
    // It shows the default printer and takes no choice, which would change nothing.
    EXPECT_FALSE(pBox->IsWindowEnabled());
    CString strShown;
    if (pBox->GetCurSel() >= 0)
        pBox->GetLBText(pBox->GetCurSel(), strShown);
    EXPECT_EQ(strShown, CFOPreviewView::GetDefaultPrinterText());
    pPreview->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREVIEW_CLOSE, 0), 0);
    EXPECT_TRUE(unexpected.empty()) << unexpected.front().ToUtf8();
}

// The preview bar's buttons are flat image buttons with the hand cursor over them; a click on
// one still runs its command.
TEST_F(RecordsApp, PreviewBarButtonsAreFlatWithTheHoverCursor)
{
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CFOPreviewView* pPreview = PreviewSample(script);
    ASSERT_NE(pPreview, nullptr);
    CFOPreviewBar* pBar = BarOf(pPreview);
    ASSERT_NE(pBar, nullptr);
    const std::pair<UINT, const char*> buttons[] = {
        {ID_PREVIEW_PRINT, "&Print..."}, {ID_PREVIEW_NEXT, "&Next"},       {ID_PREVIEW_PREV, "&Previous"},
        {ID_PREVIEW_NUMPAGE, "&Two Page"}, {ID_PREVIEW_ZOOMIN, "Zoom &In"}, {ID_PREVIEW_ZOOMOUT, "Zoom &Out"},
        {ID_PREVIEW_CLOSE, "&Close"}};
    for (const auto& [nCommand, pszText] : buttons) {
        auto* pButton = dynamic_cast<CFOFlatImageButton*>(pBar->GetButton(nCommand));
        ASSERT_NE(pButton, nullptr) << pszText;
        EXPECT_EQ(pButton->GetWindowText().ToUtf8(), pszText);
        EXPECT_EQ(pButton->GetDlgCtrlID(), static_cast<int>(nCommand));
        EXPECT_EQ(pButton->GetHoverCursor(), AfxLoadCursor(CFOPreviewView::kHoverCursor, FALSE)) << pszText;
    }
    ASSERT_EQ(pPreview->GetCurrentPage(), 1u);
    QTest::mouseClick(pBar->GetButton(ID_PREVIEW_NEXT)->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(pPreview->GetCurrentPage(), 2u);
    EXPECT_TRUE(pBar->GetButton(ID_PREVIEW_PREV)->IsWindowEnabled());
    pPreview->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREVIEW_CLOSE, 0), 0);
    EXPECT_TRUE(unexpected.empty()) << unexpected.front().ToUtf8();
}

// Each preview button shows its own 20 x 15 image, the bar's magenta showing nowhere; the page
// count button's image follows the pages shown.
TEST_F(RecordsApp, PreviewBarButtonsShowTheirImages)
{
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CFOPreviewView* pPreview = PreviewSample(script);
    ASSERT_NE(pPreview, nullptr);
    CFOPreviewBar* pBar = BarOf(pPreview);
    ASSERT_NE(pBar, nullptr);
    const auto button = [&](UINT nCommand) { return dynamic_cast<CFOFlatImageButton*>(pBar->GetButton(nCommand)); };
    const auto pixels = [](const CFOFlatImageButton* pButton) {
        return pButton->GetIcon() ? static_cast<const QIcon*>(pButton->GetIcon())->pixmap(20, 15).toImage() : QImage();
    };
    const UINT commands[] = {ID_PREVIEW_PRINT,  ID_PREVIEW_NEXT,    ID_PREVIEW_PREV, ID_PREVIEW_NUMPAGE,
                             ID_PREVIEW_ZOOMIN, ID_PREVIEW_ZOOMOUT, ID_PREVIEW_CLOSE};
    std::vector<QImage> seen;
    for (UINT nCommand : commands) {
        const CFOFlatImageButton* pButton = button(nCommand);
        ASSERT_NE(pButton, nullptr) << nCommand;
        ASSERT_TRUE(pButton->HasIcon()) << nCommand;
        EXPECT_EQ(pButton->GetIconSize(), CSize(20, 15)) << nCommand;
        const QImage img = pixels(pButton);
        ASSERT_FALSE(img.isNull()) << nCommand;
        for (const QImage& other : seen)
            EXPECT_NE(img, other) << nCommand << " shows the image of another button";
        seen.push_back(img);
        const QImage shot = pButton->GetWidget()->grab().toImage();
        int nMagenta = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                nMagenta += (shot.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
        EXPECT_EQ(nMagenta, 0) << nCommand;
    }
    // One page, then two: the page count button swaps its image each time.
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    const QImage first = pixels(button(ID_PREVIEW_NUMPAGE));
    button(ID_PREVIEW_NUMPAGE)->Click();
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    const QImage second = pixels(button(ID_PREVIEW_NUMPAGE));
    EXPECT_NE(first, second);
    button(ID_PREVIEW_NUMPAGE)->Click();
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(pixels(button(ID_PREVIEW_NUMPAGE)), first);
    // The eight images, each as its reference, reviewed once (QV_UPDATE_REFERENCES=1 writes it
    // anew).
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(CFOPreviewView::kButtonBitmap));
    ASSERT_NE(strip.GetImage(), nullptr);
    refimage::ExpectMatchesReference(*strip.GetImage(), QString(QV_TEST_DATA_DIR) + "/app", "preview_buttons.png", 20);
    pPreview->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREVIEW_CLOSE, 0), 0);
    EXPECT_TRUE(unexpected.empty()) << unexpected.front().ToUtf8();
}

// The labels of the preview's options dialog show their texts without the marks of their keys.
TEST_F(RecordsApp, PreviewOptionsLabelsShowNoAmpersands)
{
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(OpenSample(), nullptr);
    QStringList shown;
    script.RunDialog([&](CDialog& dlg) {
        for (QLabel* l : dlg.GetWidget()->findChildren<QLabel*>())
            if (l->isVisibleTo(dlg.GetWidget()))
                shown << l->text();
        dlg.EndDialog(IDCANCEL);
    });
    Command(pMain, ID_PX_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(shown.contains(QStringLiteral("From"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("To"))) << shown.join(u'|').toStdString();
    for (const QString& t : shown)
        EXPECT_FALSE(t.contains(u'&')) << t.toStdString();
    EXPECT_TRUE(unexpected.empty()) << unexpected.front().ToUtf8();
}

// The steps of a session end to end, the last preview left open when the window closes: under
// the address checker every step and the exit are clean.
TEST_F(RecordsApp, DataPreviewSaveCloseAndExitEndCleanly)
{
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    const auto preview = [&] {
        script.RunDialog([](CDialog& dlg) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
        Command(pMain, ID_PX_FILE_PRINT_PREVIEW);
        return dynamic_cast<CFOPreviewView*>(pMain->CFrameWnd::GetActiveView());
    };
    for (int nRound = 0; nRound < 2; ++nRound) {
        SCOPED_TRACE(nRound);
        ASSERT_NE(OpenSample(), nullptr);
        script.RunWidgetDialog([](QDialog& d) { d.reject(); });
        Command(pMain, ID_QV_DATA_VIEWER);
        Command(pMain, ID_QV_NEXT_RECORD);
        CFOPreviewView* pPreview = preview();
        ASSERT_NE(pPreview, nullptr);
        pPreview->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREVIEW_NEXT, 0), 0);
        // The second time the document closes under its open preview.
        if (nRound == 0)
            pPreview->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREVIEW_CLOSE, 0), 0);
        xdisplay::Pump(50);
        Command(pMain, ID_FILE_SAVE);
        Command(pMain, ID_FILE_CLOSE);
        xdisplay::Pump(50);
        EXPECT_EQ(pMain->MDIGetActive(), nullptr);
        EXPECT_FALSE(pMain->IsInPreviewMode());
    }
    ASSERT_NE(OpenSample(), nullptr);
    ASSERT_NE(preview(), nullptr);
    script.AnswerMessageBox(IDNO);  // the preview marked the page changed
    pMain->SendMessage(WM_CLOSE);
    xdisplay::Pump(50);
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    for (const CString& s : unexpected)
        ADD_FAILURE() << s.ToUtf8();
    EXPECT_EQ(m_pApp->ExitInstance(), 0);
    m_pApp.reset();
}

TEST_F(RecordsApp, MainWindowOpensOverMostOfTheScreenAndComesBackAsItWasLeft)
{
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* w = pMain->GetWidget();
    const QRect first = w->normalGeometry();
    // Four fifths of the screen, no narrower than the window can be.
    EXPECT_EQ(first.height(), avail.height() * 4 / 5);
    EXPECT_EQ(first.width(), std::max(avail.width() * 4 / 5, w->minimumSizeHint().width()));
    EXPECT_EQ(first.center().y(), avail.center().y());

    // Moved and sized, then closed: the next start opens it there.
    const QRect moved(avail.x() + 20, avail.y() + 30, first.width() + 10, avail.height() * 2 / 3);
    pMain->GetWidget()->setGeometry(moved);
    pMain->SendMessage(WM_CLOSE);
    ASSERT_EQ(m_pApp->m_pMainWnd, nullptr);
    m_pApp->ExitInstance();
    m_pApp.reset();
    pMain = Start();
    ASSERT_NE(pMain, nullptr);
    EXPECT_EQ(pMain->GetWidget()->normalGeometry(), moved);
}

// Every button of the ribbon's tabs, with its command id.
std::vector<QToolButton*> RcRibbonButtons(QWidget* pRibbon)
{
    std::vector<QToolButton*> out;
    for (QToolButton* b : pRibbon->findChildren<QToolButton*>())
        if (b->objectName().startsWith(QStringLiteral("command_")))
            out.push_back(b);
    return out;
}

TEST_F(RecordsApp, RibbonButtonsHaveIconsAndWholeCaptionsAndFoldWhenNarrow)
{
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    QWidget* w = pMain->GetWidget();
    QWidget* pRibbon = pMain->GetRibbon()->GetWidget();
    w->show();  // a run without a screen keeps the window hidden
    const auto atWidth = [&](int nWidth) {
        w->resize(nWidth, 800);
        xdisplay::Pump(50);
    };
    for (int nCategory = 0; nCategory < pMain->GetRibbon()->GetCategoryCount(); ++nCategory) {
        SCOPED_TRACE(nCategory);
        pMain->GetRibbon()->SetActiveCategory(nCategory);
        atWidth(1280);
        int nShown = 0;
        for (QToolButton* b : RcRibbonButtons(pRibbon)) {
            if (!b->isVisibleTo(pRibbon))
                continue;
            EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
            // A panel folded into its drop-down at this width shows its commands there.
            if (!b->isVisible())
                continue;
            ++nShown;
            const int nText = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
            EXPECT_LE(nText, b->width()) << b->text().toStdString() << " in " << b->width();
            // A split button's caption, centred, keeps clear of the drop-down part on its right.
            if (b->popupMode() == QToolButton::MenuButtonPopup) {
                QStyleOptionToolButton opt;
                opt.initFrom(b);
                opt.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
                opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
                opt.toolButtonStyle = b->toolButtonStyle();
                const QRect menu = b->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, b);
                EXPECT_LE(nText + 2 * menu.width(), b->width()) << b->text().toStdString() << " beside " << menu.width();
            }
        }
        EXPECT_GT(nShown, 0);
    }

    // Narrow, panels fold from the right into one button whose drop-down runs their commands.
    pMain->GetRibbon()->SetActiveCategory(0);
    atWidth(640);
    CRibbonCategory* pHome = pMain->GetRibbon()->GetCategory(0);
    ASSERT_NE(pHome, nullptr);
    CRibbonPanel* pLast = pHome->GetPanel(pHome->GetPanelCount() - 1);
    EXPECT_TRUE(pLast->IsCollapsed());
    EXPECT_FALSE(pHome->GetPanel(0)->IsCollapsed());
    QToolButton* pFolded = pLast->GetCollapsedButton();
    EXPECT_TRUE(pFolded->isVisible());
    std::vector<UINT> ids;
    for (QAction* a : pFolded->menu()->actions())
        ids.push_back(a->data().toUInt());
    std::vector<UINT> expected;
    for (int i = 0; i < pLast->GetControlCount(); ++i)
        expected.push_back(pLast->GetControlID(i));
    EXPECT_EQ(ids, expected);
    // Wide again, every panel is open.
    atWidth(1800);
    for (int i = 0; i < pHome->GetPanelCount(); ++i)
        EXPECT_FALSE(pHome->GetPanel(i)->IsCollapsed()) << i;
}

TEST_F(RecordsApp, CascadeWindowsListsTheOpenWindows)
{
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(OpenSample(), nullptr);
    std::filesystem::copy_file(m_dir / "sample.kbt", m_dir / "second.kbt");
    CDocument* pSecond = m_pApp->OpenDocumentFile(RcS(m_dir / "second.kbt"));
    ASSERT_NE(pSecond, nullptr);
    auto* pButton = pMain->GetRibbon()->GetWidget()->findChild<QToolButton*>(QStringLiteral("command_57650"));
    ASSERT_NE(pButton, nullptr);
    ASSERT_NE(pButton->menu(), nullptr);
    emit pButton->menu()->aboutToShow();
    const QList<QAction*> entries = pButton->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->text().contains(QStringLiteral("sample"))) << entries[0]->text().toStdString();
    EXPECT_TRUE(entries[1]->isChecked());
    // Choosing the first entry makes its window the active one.
    entries[0]->trigger();
    EXPECT_EQ(pMain->MDIGetActive(), pMain->GetChildFrames().front());
    // Its group folded, the group's menu holds Cascade Windows and the list as a sub-menu.
    CRibbonPanel* pPanel = nullptr;
    for (int c = 0; c < pMain->GetRibbon()->GetCategoryCount(); ++c) {
        CRibbonCategory* pCategory = pMain->GetRibbon()->GetCategory(c);
        for (int i = 0; i < pCategory->GetPanelCount(); ++i)
            for (int k = 0; k < pCategory->GetPanel(i)->GetControlCount(); ++k)
                if (pCategory->GetPanel(i)->GetControlID(k) == 57650)
                    pPanel = pCategory->GetPanel(i);
    }
    ASSERT_NE(pPanel, nullptr);
    pPanel->SetCollapsed(TRUE);
    QMenu* pSub = nullptr;
    for (QAction* a : pPanel->GetCollapsedButton()->menu()->actions())
        if (a->menu() && a->text() == pButton->defaultAction()->text())
            pSub = a->menu();
    ASSERT_NE(pSub, nullptr);
    emit pSub->aboutToShow();
    const QList<QAction*> folded = pSub->actions();
    ASSERT_EQ(folded.size(), 3);
    EXPECT_EQ(folded[0], pButton->defaultAction());
    EXPECT_TRUE(folded[1]->text().contains(QStringLiteral("sample"))) << folded[1]->text().toStdString();
    folded[2]->trigger();
    EXPECT_EQ(pMain->MDIGetActive(), pMain->GetChildFrames().back());
    pPanel->SetCollapsed(FALSE);
}

TEST_F(RecordsApp, RecentPageShowsTheOpenedTemplate)
{
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(OpenSample(), nullptr);
    std::vector<CString> recent;
    m_pApp->GetRecentFiles(recent);
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.front().ToUtf8(), m_dir / "sample.kbt");
    pMain->GetWidget()->show();  // a run without a screen keeps the window hidden
    CWnd* pPage = pMain->GetRibbon()->OpenBackstagePage(u"Recent");
    ASSERT_NE(pPage, nullptr);
    const QList<QListWidget*> lists = pPage->GetWidget()->findChildren<QListWidget*>();
    ASSERT_EQ(lists.size(), 1);
    QListWidget* l = lists.front();
    ASSERT_EQ(l->count(), 1);
    // The entry is drawn: its row carries the path's dark letters.
    xdisplay::Pump(50);
    const QRect rc = l->visualItemRect(l->item(0));
    const QImage row = l->viewport()->grab(rc).toImage();
    int nInk = 0;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x)
            nInk += qGray(row.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(nInk, 20);
    pMain->GetRibbon()->ShowBackstage(FALSE);
}

TEST_F(RecordsApp, FirstStartInstallsTheBundledSampleWhichTheTemplateListShows)
{
    // The program's own Samples folder, as the build lays it out beside the program.
    std::filesystem::create_directories(m_dir / "Samples");
    for (const char* name : {"sample.kbt", "sample.csv"})
        std::filesystem::copy_file(m_dir / name, m_dir / "Samples/" + name);
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    const std::string samples = GetSamplesFolder().ToUtf8();
    EXPECT_TRUE(std::filesystem::exists(samples + "/sample.kbt"));
    EXPECT_TRUE(std::filesystem::exists(samples + "/sample.csv"));
    pMain->GetWidget()->show();  // a run without a screen keeps the window hidden
    xdisplay::Pump(50);
    QStringList names;
    CDockablePane* pPane = pMain->GetPane(ID_PANE_TEMPLATES);
    ASSERT_NE(pPane, nullptr);
    ASSERT_NE(pPane->GetContent(), nullptr);
    for (QTreeWidget* t : pPane->GetContent()->GetWidget()->findChildren<QTreeWidget*>())
        for (QTreeWidgetItem* it = t->topLevelItem(0); it; it = t->itemBelow(it))
            names << it->text(0);
    EXPECT_TRUE(names.contains(QStringLiteral("sample"))) << names.join(u'|').toStdString();

    // A user's own samples are left as they are at the next start.
    std::filesystem::remove(samples + "/sample.csv");
    m_pApp->CloseAllDocuments(FALSE);
    m_pApp->m_pMainWnd->DestroyWindow();
    m_pApp->m_pMainWnd = nullptr;
    m_pApp->ExitInstance();
    m_pApp.reset();
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(samples + "/sample.csv"));
}

TEST_F(RecordsApp, WorkflowDesignCommandShowsTheDesignerPage)
{
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(OpenSample(), nullptr);
    pMain->GetWidget()->show();  // a run without a screen keeps the window hidden
    Command(pMain, 32830);
    xdisplay::Pump(50);
    EXPECT_TRUE(pMain->GetRibbon()->IsBackstageVisible());
    auto* pStack = pMain->GetWidget()->findChild<QWidget*>(QStringLiteral("backstage"));
    ASSERT_NE(pStack, nullptr);
    const QList<QStackedWidget*> stacks = pStack->findChildren<QStackedWidget*>();
    ASSERT_FALSE(stacks.isEmpty());
    QWidget* pShown = stacks.front()->currentWidget();
    ASSERT_NE(pShown, nullptr);
    EXPECT_TRUE(pShown->isVisible());
    EXPECT_EQ(pShown->windowTitle().toStdString(), "Workflow Design");
    pMain->GetRibbon()->ShowBackstage(FALSE);
}

// ---- The processor's window resized, and the processor with the designer on one screen.

// A resized window shows what a full repaint draws: bigger, then smaller, with the sample open.
TEST_F(XDisplayRecords, AResizedWindowShowsWhatAFullRepaintDraws)
{
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(OpenSample(), nullptr);
    QWidget* pWindow = pMain->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return ShownView(pMain) && Exposed(ShownView(pMain)->GetWidget()); }));
    const QString id = QString::number(pWindow->winId());
    // The window on the screen against the same window drawn afresh: every widget, and each
    // canvas from its page.
    const auto expectAsRepainted = [&](const QString& tag) {
        xdisplay::Pump(500);
        const QRect rc(pWindow->mapToGlobal(QPoint(0, 0)), pWindow->size());
        const QImage shown = Shot(pWindow, tag);
        ASSERT_EQ(shown.size(), pWindow->size());
        for (QWidget* w : pWindow->findChildren<QWidget*>())
            w->update();
        pWindow->update();
        if (CQuorvantisView* pView = ShownView(pMain)) {
            const BOOL bWhole = TRUE;
            pView->InvalidateDocRect(FALSE, FALSE, &bWhole);
        }
        xdisplay::Pump(500);
        EXPECT_EQ(xdisplay::ScreenDiff(shown, rc, QString::fromStdString(m_dir.path()), tag + QStringLiteral("_again")),
                  QStringLiteral("0"));
    };
    for (const QSize size : {QSize(1500, 960), QSize(900, 640)}) {
        SCOPED_TRACE(size.width());
        xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QStringLiteral("--sync"), id,
                                                   QString::number(size.width()), QString::number(size.height())});
        ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->size() == size; }, 3000)) << pWindow->width();
        expectAsRepainted(QStringLiteral("resized%1").arg(size.width()));
    }
    // The File view opened and closed with clicks on its button leaves nothing behind.
    CRibbonBar* pRibbon = pMain->GetRibbon();
    const auto clickFile = [&] {
        QToolButton* b = pRibbon->GetApplicationButton();
        const QPoint at = b->mapToGlobal(b->rect().center());
        xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                   QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    };
    clickFile();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pRibbon->IsBackstageVisible() != FALSE; }, 3000));
    xdisplay::Pump(300);
    clickFile();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pRibbon->IsBackstageVisible() == FALSE; }, 3000));
    expectAsRepainted(QStringLiteral("fileview_closed"));
}

// Two templates open maximized; the one left when the other closes keeps the whole area and
// the Data center shows its records.
TEST_F(XDisplayRecords, ClosingOneOfTwoTemplatesLeavesTheOtherWholeWithItsData)
{
    std::filesystem::copy_file(m_dir / "sample.kbt", m_dir / "second.kbt");
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    CQuorvantisDoc* pFirst = OpenSample();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_TRUE(xdisplay::WaitFor([&] { return ShownView(pMain) && Exposed(ShownView(pMain)->GetWidget()); }));
    xdisplay::Pump(300);
    const QSize viewSize = ShownView(pMain)->GetWidget()->size();
    CDocument* pSecond = m_pApp->OpenDocumentFile(RcS(m_dir / "second.kbt"));
    ASSERT_NE(pSecond, nullptr);
    QMdiArea* pArea = pMain->GetMdiArea();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pArea->subWindowList().size() == 2 && ShownView(pMain)->GetDocument() != pFirst; }));
    xdisplay::Pump(300);
    CDockablePane* pPane = pMain->GetPane(ID_PANE_DATA);
    ASSERT_NE(pPane, nullptr);
    auto* pContent = dynamic_cast<CDataPreviewPane*>(pPane->GetContent());
    ASSERT_NE(pContent, nullptr);

    pSecond->SetModifiedFlag(FALSE);
    Command(pMain, ID_FILE_CLOSE);
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pArea->subWindowList().size() == 1; }));
    xdisplay::Pump(300);
    QMdiSubWindow* pLeft = pArea->subWindowList().front();
    EXPECT_TRUE(pLeft->isMaximized());
    EXPECT_EQ(pLeft->size(), pArea->viewport()->size());
    CQuorvantisView* pView = ShownView(pMain);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetDocument(), pFirst);
    EXPECT_EQ(pView->GetWidget()->size(), viewSize);
    EXPECT_EQ(pContent->GetGrid().GetSource(), pFirst->GetTemplate().GetMainSource());
    EXPECT_EQ(pContent->GetGrid().GetRowCount(), 10);
    EXPECT_TRUE(unexpected.empty()) << unexpected.front().ToUtf8();
}

// The language stored for both programs and the system's locale, as start-up takes them: an
// amount in words is written in that language, the system default's currency sign is the
// locale's.
TEST_F(RecordsApp, StartUpTakesTheStoredLanguageAndTheSystemLocale)
{
    struct Restore {
        ~Restore()
        {
            SetUiLanguage(CLanguageDlg::kBuiltInLanguage);
            SetDefaultLocale(1033);
        }
    } restore;
    struct Case {
        int nLanguage;
        const char* locale;
        const char* words;
        const char* symbol;
    };
    const Case cases[] = {
        {2052, "de_AT.UTF-8", "壹佰贰拾玖元玖角", "€"},
        {CLanguageDlg::kBuiltInLanguage, "en_GB.UTF-8", "ONE HUNDRED", "£"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLanguage);
        const ScopedEnv all("LC_ALL", c.locale);
        CLanguageDlg::WriteStoredLanguage(c.nLanguage);
        ASSERT_NE(Start(), nullptr);
        CPXCapitalShape amount;
        const std::string words = amount.GetAmountText(u"129.90").ToUtf8();
        EXPECT_NE(QString::fromStdString(words).toUpper().indexOf(QString::fromUtf8(c.words)), -1) << words;
        EXPECT_EQ(NlsCurrencySymbol(0x0800).ToUtf8(), c.symbol);
        EndProcessor(m_pApp, false);
    }
}


// Design Template starts the real designer beside the processor; the user empties the page there
// and saves with Ctrl+S; the processor shows the designer's notice and, back in its window, asks
// to reload, and then shows the changed page.
TEST_F(XDisplayRecords, DesignTemplateStartsTheDesignerAndItsSaveIsReloaded)
{
    // Both programs read their settings from the test's folder, so they meet on their channels.
    const ScopedEnv config("XDG_CONFIG_HOME", m_dir / "config");
    const ScopedEnv data("XDG_DATA_HOME", m_dir / "data");
    // The designer lies beside the processor, in the program folder.
    std::filesystem::create_symlink(QV_DESIGNER, m_dir / "designer");
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    CQuorvantisDoc* pDoc = OpenSample();
    ASSERT_NE(pDoc, nullptr);
    CQuorvantisView* pView = ShownView(pMain);
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(xdisplay::WaitFor([&] { return Exposed(pView->GetWidget()); }));
    ASSERT_GT(pView->GetCurrentModel()->GetShapeCount(), 0);
    xdisplay::Pump(300);
    const QImage before = Shot(pView->GetWidget(), QStringLiteral("before"));
    const auto xdo = [](const QStringList& args) { return xdisplay::Tool(QStringLiteral("xdotool"), args).trimmed(); };

    // The boxes the processor shows are answered on the screen with the Return key, once each
    // is seen there as it draws itself.
    std::vector<std::string> asked;
    std::vector<QString> seen;
    bool bBusy = false;
    QPointer<QWidget> answered;
    QElapsedTimer sinceAnswer;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* pBox = QApplication::activeModalWidget();
        if (bBusy || !pBox || !Exposed(pBox))
            return;
        // A box answered is given time to close before it is answered again.
        if (pBox == answered && sinceAnswer.elapsed() < 2000)
            return;
        bBusy = true;
        xdisplay::Pump(200);
        std::string text = std::string(pBox->metaObject()->className()) + " " + pBox->windowTitle().toStdString() + "\n";
        if (auto* pMsg = qobject_cast<QMessageBox*>(pBox))
            text += pMsg->text().toStdString() + "\n";
        for (QLabel* pLabel : pBox->findChildren<QLabel*>())
            text += pLabel->text().toStdString() + "\n";
        asked.push_back(text);
        seen.push_back(ScreenAgainstGrab(pBox, QStringLiteral("box%1").arg(asked.size())));
        // The keys are sent without handling events here: a question that waits for this box to
        // close shows after this handler has returned, never inside it. A focus that never comes
        // (the box went meanwhile) ends the wait; the next tick tries again.
        xdisplay::ToolWithoutEvents(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                                                QString::number(pBox->window()->winId())});
        xdisplay::ToolWithoutEvents(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        answered = pBox;
        sinceAnswer.start();
        bBusy = false;
    });
    answer.start(100);

    // Saved first, so that Design Template hands the file over without its save question.
    if (pDoc->IsModified())
        ASSERT_TRUE(pDoc->DoFileSave());
    Command(pMain, ID_APP_DESIGN_TEMPLATE);
    // The designer's window comes up on the screen with the sample.
    QString window;
    ASSERT_TRUE(xdisplay::WaitFor(
        [&] {
            window = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QStringLiteral("Designer - \\[sample.kbt\\]")})
                         .section(u'\n', 0, 0);
            return !window.isEmpty();
        },
        30000));
    const pid_t designer = xdo({QStringLiteral("getwindowpid"), window}).toInt();
    ASSERT_GT(designer, 0);
    struct Stop {
        pid_t pid;
        void Now()
        {
            if (pid > 0)
                ::kill(pid, SIGTERM);
            pid = 0;
        }
        ~Stop() { Now(); }
    } stop{designer};
    const QString geometry = xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& line : geometry.split(u'\n')) {
        const QString value = line.section(u'=', 1);
        if (line.startsWith(u"X="))
            x = value.toInt();
        else if (line.startsWith(u"Y="))
            y = value.toInt();
        else if (line.startsWith(u"WIDTH="))
            w = value.toInt();
        else if (line.startsWith(u"HEIGHT="))
            h = value.toInt();
    }
    ASSERT_GT(w, 400);
    xdisplay::Pump(1500);

    // On the designer's page: a click, Ctrl+A, Delete, Ctrl+S; the processor hears of the save
    // and asks whether to reload. A designer still busy starting is given the keys again.
    const auto reloadAsked = [&] {
        for (const std::string& text : asked)
            if (text.find("modified by the designer") != std::string::npos)
                return true;
        return false;
    };
    for (int nTry = 0; nTry < 4 && !reloadAsked(); ++nTry) {
        xdo({QStringLiteral("mousemove"), QString::number(x + w / 2), QString::number(y + h * 3 / 4)});
        xdo({QStringLiteral("click"), QStringLiteral("1")});
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdisplay::Pump(300);
        for (const char* key : {"ctrl+a", "Delete", "ctrl+s"}) {
            xdo({QStringLiteral("key"), QString::fromLatin1(key)});
            xdisplay::Pump(300);
        }
        // The designer's notice is answered; then the user comes back to the processor, whose
        // activation asks.
        xdisplay::WaitFor([&] { return !asked.empty() && !bBusy && !QApplication::activeModalWidget(); }, 4000);
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdisplay::Pump(200);
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(pMain->GetWidget()->winId())});
        xdisplay::WaitFor(reloadAsked, 4000);
    }
    EXPECT_TRUE(reloadAsked()) << asked.size() << " boxes: " << (asked.empty() ? std::string() : asked.back())
                               << (seen.empty() ? QString() : seen.back()).toStdString();
    EXPECT_TRUE(xdisplay::WaitFor([&] { return !bBusy && !QApplication::activeModalWidget(); }, 5000));
    // The answering goes on to the end: a notice of a save repeated above may still come, and a
    // box nobody answers would hold the test in its own loop.
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], QStringLiteral("0")) << asked[i];
    // The designer goes; the processor's window shows again in full.
    stop.Now();
    EXPECT_TRUE(xdisplay::WaitFor(
        [&] { return xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QStringLiteral("Designer - \\[sample.kbt\\]")}).isEmpty(); },
        10000));
    // Reloaded: the page shows no shape, on the screen too.
    CQuorvantisView* pReloaded = nullptr;
    ASSERT_TRUE(xdisplay::WaitFor(
        [&] {
            pReloaded = ShownView(pMain);
            return pReloaded && pReloaded->GetCurrentModel() && pReloaded->GetCurrentModel()->GetShapeCount() == 0 &&
                   Exposed(pReloaded->GetWidget());
        },
        5000));
    xdisplay::Pump(500);
    const QImage after = Shot(pReloaded->GetWidget(), QStringLiteral("after"));
    EXPECT_TRUE(after != before);
    EXPECT_EQ(ScreenAgainstGrab(pReloaded->GetWidget(), QStringLiteral("reloaded")), QStringLiteral("0"));
    answer.stop();
}

}  // namespace
