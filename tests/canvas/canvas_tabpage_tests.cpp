// Tab page hosts: a tabbed document printed as tiles of all its pages (counting, finding the
// page of an output page, tile rectangles, repeated copies), the shared scroll bars of the
// sheet-tab window, the print loop on the private CUPS queue and the preview of a canvas window.
#include "canvas_view_support.h"
#include "page_fixture.h"

#include "frame.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "print.h"
#include "scrollbar.h"
#include "tabs/fomultipagetabwnd.h"
#include "view/fopprintpreview.h"
#include "view/fotabpageview.h"
#include "view/fotabpagewnd.h"
#include "winapp.h"

#include "../support/scoped_restore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The size of one print page (a sheet's printable area) of the page in its logical units, after
// the page took its settings from the printer as the print run does.
CSize TabSheetOf(CFODataModel* pPage)
{
    pPage->UpdatePageFromPrinter();
    RECT rc{};
    pPage->GetPageMargins(&rc);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

// A document whose pages are the given numbers of sheets across and down.
std::unique_ptr<CFOTabModelManager> MakeTabDocument(const std::vector<std::pair<double, double>>& sheets)
{
    auto pDoc = std::make_unique<CFOTabModelManager>();
    for (size_t i = 0; i < sheets.size(); ++i) {
        // NewPage puts the page before the current one: the last index keeps the given order.
        pDoc->SetCurrentPageIndex(-1);
        CFOTabPageModel* pPage = pDoc->NewPage(CString());
        const CSize sheet = TabSheetOf(pPage);
        pPage->SetCanvasSize(CRect(0, 0, static_cast<int>(sheets[i].first * sheet.cx),
                                   static_cast<int>(sheets[i].second * sheet.cy)));
    }
    pDoc->SetCurrentPageIndex(0);
    return pDoc;
}

// A rectangle shape that notes where it stands each time it is drawn.
class TabProbeShape : public TaggedShape {
public:
    TabProbeShape(const CRect& rc, std::vector<CPoint>* pDrawn) : TaggedShape("probe", rc), m_pDrawn(pDrawn) {}
    void OnDraw(CDC* pDC) override
    {
        m_pDrawn->push_back(GetBoundRect().TopLeft());
        TaggedShape::OnDraw(pDC);
    }

private:
    std::vector<CPoint>* m_pDrawn;
};

// The texts a recording DC drew.
std::vector<std::string> TabDrawnTexts(const CRecordingDC& dc)
{
    static const QRegularExpression re(QStringLiteral("^DrawText\\(\"(.*)\","));
    std::vector<std::string> out;
    for (const CString& call : dc.GetCalls()) {
        const QRegularExpressionMatch m = re.match(QString::fromUtf16(call.GetString()));
        if (m.hasMatch())
            out.push_back(m.captured(1).toStdString());
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Counting and finding output pages

TEST(TabPagePrint, OutputPagesRunThroughAllPagesTileByTile)
{
    // Pages of 2 x 1, 1 x 1 and 2 x 2 sheets.
    auto pDoc = MakeTabDocument({{2, 1}, {1, 1}, {2, 2}});
    CFOTabPageWnd wnd;
    wnd.SetPageModel(pDoc->GetPageAt(0));
    ASSERT_EQ(wnd.CountOutputPages(), 7);
    EXPECT_EQ(pDoc->GetPageAt(2)->GetOptionC(), 4);

    struct Where {
        int nOutput, nPage, nTile;  // page -1: none
    };
    const Where cases[] = {{1, 0, 1}, {2, 0, 2}, {3, 1, 1}, {4, 2, 1}, {5, 2, 2}, {7, 2, 4}, {8, -1, 0}, {0, -1, 0}};
    for (const Where& c : cases) {
        SCOPED_TRACE(c.nOutput);
        int n = c.nOutput, nTile = -1;
        CFODataModel* pPage = wnd.GetPageForOutputPage(&n, &nTile);
        EXPECT_EQ(pPage, c.nPage < 0 ? nullptr : static_cast<CFODataModel*>(pDoc->GetPageAt(c.nPage)));
        EXPECT_EQ(nTile, c.nTile);
    }

    // The header of the second tile of the third page numbers the tile within its page.
    pDoc->GetPageAt(2)->SetHeaderTexts(u"", u"&n/&P", u"");
    CRecordingDC dc(800, 600);
    CPrintInfo info;
    info.m_nCurPage = 5;
    info.m_rectDraw.SetRect(20, 40, 780, 560);
    wnd.OnHostPrint(&dc, &info);
    const std::vector<std::string> texts = TabDrawnTexts(dc);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Page 2/Total 4"), texts.end());
    // An output page that no page holds draws nothing.
    dc.ClearCalls();
    info.m_nCurPage = 8;
    wnd.OnHostPrint(&dc, &info);
    EXPECT_TRUE(TabDrawnTexts(dc).empty());
}

TEST(TabPagePrint, ADocumentWithoutTilesStillPrintsOnePage)
{
    CFOTabModelManager empty;
    CFOTabPageModel loose;  // a page of the document that the document does not list
    loose.SetManager(&empty);
    CFOTabPageModel orphan;  // a page of no document
    CFOTabPageView view;
    view.SetPageModel(&loose);
    EXPECT_EQ(view.CountOutputPages(), 1);
    int n = 1, nTile = -1;
    EXPECT_EQ(view.GetPageForOutputPage(&n, &nTile), nullptr);
    EXPECT_EQ(nTile, 0);

    // A page without a document: nothing to count either.
    view.SetPageModel(&orphan);
    EXPECT_EQ(view.CountOutputPages(), 1);
}

TEST(TabPagePrint, TilesRowByRowFromTheCanvasOrigin)
{
    // A page 2.5 sheets wide: three tiles, the last one a half-sheet past the page.
    auto pDoc = MakeTabDocument({{2.5, 1}});
    CFOTabPageModel* pPage = pDoc->GetPageAt(0);
    const CSize s = TabSheetOf(pPage);
    CFOTabPageWnd wnd;
    wnd.SetPageModel(pPage);
    ASSERT_EQ(wnd.CountOutputPages(), 3);

    struct TileCase {
        int nDirection, nTile;
        Bounds expected;
    };
    const int H = pPage->GetCanvasRect().Height();
    const TileCase cases[] = {
        {1, 1, Bounds(0, 0, s.cx, s.cy)},
        {1, 3, Bounds(2 * s.cx, 0, 3 * s.cx, s.cy)},
        {1, 0, Bounds(0, 0, 0, 0)},
        // Y up: the tiles run down from the page's top edge.
        {-1, 2, Bounds(s.cx, H, 2 * s.cx, H - s.cy)},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.nTile);
        wnd.SetYDirection(c.nDirection);
        int k = c.nTile;
        CRect rc(1, 1, 1, 1);
        wnd.GetTileRect(&rc, pPage, &k);
        EXPECT_EQ(Bounds(rc), c.expected);
    }
}

// ---------------------------------------------------------------------------------------
// A tile: one copy, or the page repeated and centred, put back afterwards

TEST(TabPagePrint, ASmallPageRepeatsCentredAndStaysWhereItStood)
{
    struct CopyCase {
        const char* name;
        CRect page;
        CRect tile;
        std::vector<CPoint> drawnAt;  // the probe's top-left at each copy
    };
    const CopyCase cases[] = {
        // 2 x 2 copies of 200 x 150 in 410 x 305: centred by (5, 3) (2.5 rounded away from 0).
        {"half a sheet each way", CRect(0, 0, 200, 150), CRect(0, 0, 410, 305),
         {{15, 13}, {15, 163}, {215, 13}, {215, 163}}},
        {"a page away from the origin", CRect(40, 30, 240, 180), CRect(40, 30, 450, 335),
         {{55, 43}, {55, 193}, {255, 43}, {255, 193}}},
        {"a page larger than the tile", CRect(0, 0, 500, 400), CRect(0, 0, 410, 305), {{10, 10}}},
        {"a page of no width", CRect(0, 0, 0, 150), CRect(0, 0, 410, 305), {{10, 10}}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFOTabPageModel page;
        page.SetCanvasSize(c.page);
        std::vector<CPoint> drawn;
        const CRect rcShape(c.page.left + 10, c.page.top + 10, c.page.left + 40, c.page.top + 30);
        auto* pShape = new TabProbeShape(rcShape, &drawn);
        page.AddShape(pShape);
        CFOTabPageWnd wnd;
        wnd.SetPageModel(&page);
        CRecordingDC dc(500, 400);
        CRect rcTile = c.tile;
        wnd.DrawTile(&dc, &page, &rcTile);
        EXPECT_EQ(drawn, c.drawnAt);
        EXPECT_EQ(BoundsOf(pShape), Bounds(rcShape));
        EXPECT_EQ(Bounds(page.GetCanvasRect()), Bounds(c.page));
    }
}

// The view prints the document's tiles too, each output page preparing its DC; the print loop
// goes on past the first page only when the run knows its page count.
TEST(TabPagePrint, TheViewPrintsTheTileOfEachOutputPage)
{
    auto pDoc = MakeTabDocument({{2, 1}, {1, 1}, {2, 2}});
    pDoc->GetPageAt(2)->SetHeaderTexts(u"", u"&n/&P", u"");
    CFOTabPageView view;
    view.SetPageModel(pDoc->GetPageAt(0));
    ASSERT_EQ(view.CountOutputPages(), 7);
    view.SetScrollPosition(7, 9);
    const CPoint before = view.GetScrollPosition();
    CRecordingDC dc(800, 600);
    CPrintInfo info;
    info.m_rectDraw.SetRect(20, 40, 780, 560);
    struct Step {
        UINT nMaxPage, nCurPage;
        BOOL bContinue;
    };
    for (const Step& s : {Step{0xFFFF, 1, TRUE}, Step{0xFFFF, 5, FALSE}, Step{7, 5, TRUE}}) {
        SCOPED_TRACE(testing::Message() << s.nMaxPage << " " << s.nCurPage);
        info.SetMaxPage(s.nMaxPage);
        info.m_nCurPage = s.nCurPage;
        info.m_bContinuePrinting = !s.bContinue;
        view.OnPrepareDC(&dc, &info);
        EXPECT_EQ(info.m_bContinuePrinting, s.bContinue);
        EXPECT_EQ(view.GetScrollPosition(), before);
    }
    dc.ClearCalls();
    view.OnPrint(&dc, &info);
    const std::vector<std::string> texts = TabDrawnTexts(dc);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Page 2/Total 4"), texts.end());
    EXPECT_EQ(view.m_rcPrint, CRect(20, 40, 780, 560));
}

// ---------------------------------------------------------------------------------------
// The shared scroll bars

TEST(TabPageBars, ThePageWindowsBorrowTheSheetTabWindowsBars)
{
    auto pDoc = MakeTabDocument({{1, 1}, {2, 1}});
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"tabs", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CFOMultiPageTabWnd tabs;
    ASSERT_TRUE(tabs.Create(pDoc.get(), CRect(0, 0, 400, 300), &top, 7));
    ASSERT_EQ(tabs.GetPageWndCount(), 2);
    CScrollBar* pHorz = tabs.GetSharedBar(SB_HORZ);
    CScrollBar* pVert = tabs.GetSharedBar(SB_VERT);
    ASSERT_TRUE(pHorz && pVert);
    EXPECT_EQ(tabs.GetDlgItem(59904), pHorz);
    EXPECT_EQ(tabs.GetDlgItem(59920), pVert);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        CFOTabPageWnd* pWnd = tabs.GetPageWnd(i);
        EXPECT_EQ(pWnd->GetPageModel(), pDoc->GetPageAt(i));
        EXPECT_TRUE(pWnd->IsTabPage());
        EXPECT_EQ(pWnd->GetScrollBarCtrl(SB_HORZ), pHorz);
        EXPECT_EQ(pWnd->GetVertScrollBar(), pVert);
        // As a tab page it makes no bars of its own.
        EXPECT_FALSE(pWnd->m_pHorzScrollBar || pWnd->m_pVertScrollBar);
    }

    // Under any other parent the page window gets no bar, even from a bar of that id.
    CScrollBar stray;
    ASSERT_TRUE(stray.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 10, 10), &top, AFX_IDW_HSCROLL_FIRST));
    CFOTabPageWnd loose;
    loose.SetPageModel(pDoc->GetPageAt(0));
    ASSERT_TRUE(loose.CreateChildWnd(WS_CHILD, CRect(0, 0, 100, 100), &top, 9));
    EXPECT_EQ(loose.GetScrollBarCtrl(SB_HORZ), nullptr);
    EXPECT_EQ(loose.GetScrollBarCtrl(SB_VERT), nullptr);

    // The view takes its parent's bar, unless its own style has the bar.
    CFOTabPageView* pView = new CFOTabPageView;
    ASSERT_TRUE(pView->Create(nullptr, u"page", WS_CHILD | WS_VSCROLL, CRect(0, 0, 100, 100), &top, 10));
    EXPECT_EQ(pView->GetScrollBarCtrl(SB_HORZ), &stray);
    EXPECT_EQ(pView->GetScrollBarCtrl(SB_VERT), nullptr);
    EXPECT_TRUE(pView->IsTabPage());
    pView->DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// The print loop over a canvas window on the private CUPS queue, and its preview

QString TabCupsDir() { return qEnvironmentVariable("QV_CUPS_DIR"); }

QString TabRunTool(const QString& prog, const QStringList& args)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

void TabPrintToPdfQueue(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(u"qv-pdf");
}

// A sheet-tab window over pages of 2, 1 and 4 sheets, the third with the header "&n/&P", and a
// frame holding the stand-in view of its first page window.
class TabPagePrintRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pDoc = MakeTabDocument({{2, 1}, {1, 1}, {2, 2}});
        m_pDoc->GetPageAt(2)->SetHeaderTexts(u"", u"&n/&P", u"");
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, u"tabs", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(m_tabs.Create(m_pDoc.get(), CRect(0, 0, 400, 300), &m_top, 1));
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, u"print"));
        m_pView = new CFOPPrintPreview;
        ASSERT_TRUE(m_pView->Create(nullptr, u"stand-in", WS_CHILD, CRect(0, 0, 10, 10), m_pFrame,
                                    AFX_IDW_PANE_FIRST));
        m_pFrame->AddPane(m_pView);
        m_pFrame->SetActiveView(m_pView);
        m_pView->m_pDrawWnd = m_tabs.GetPageWnd(0);
    }
    void TearDown() override
    {
        AfxSetPrintJobConfigure(nullptr);
        if (CWnd::IsWindowHandle(m_hFrame))
            m_pFrame->DestroyWindow();
    }

    std::unique_ptr<CFOTabModelManager> m_pDoc;
    CWnd m_top;
    CFOMultiPageTabWnd m_tabs;
    CFrameWnd* m_pFrame = nullptr;  // deletes itself with its window
    CFOPPrintPreview* m_pView = nullptr;
    HWND m_hFrame = nullptr;
};

TEST_F(TabPagePrintRun, EveryTileOfEveryPageReachesThePdfQueue)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || TabCupsDir().isEmpty())
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    m_hFrame = m_pFrame->GetSafeHwnd();
    const QString out = TabCupsDir() + QStringLiteral("/out/qv-pdf.out");
    QFile::remove(out);
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &TabPrintToPdfQueue, nullptr);
    CFOTabPageWnd* pWnd = m_tabs.GetPageWnd(0);
    const CPoint before = pWnd->GetScrollPosition();
    m_pView->OnFilePrint();
    EXPECT_EQ(pWnd->GetScrollPosition(), before);
    EXPECT_FALSE(pWnd->m_bPrinting);

    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 &&
           !TabRunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty())
        PumpCanvasEvents(100);
    ASSERT_TRUE(QFile::exists(out));
    const QString info = TabRunTool(QStringLiteral("pdfinfo"), {out});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+7\\b")))) << info.toStdString();
    // Output page 5 is the third page's second tile.
    const QString sheet5 = TabRunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("5"),
                                                                     QStringLiteral("-l"), QStringLiteral("5"), out,
                                                                     QStringLiteral("-")});
    EXPECT_TRUE(sheet5.contains(QStringLiteral("Page 2/Total 4"))) << sheet5.toStdString();
}

TEST_F(TabPagePrintRun, APreviewShowsEverySheetAndGivesTheMainWindowBack)
{
    CWinApp app;
    CWinApp* pApp = AfxGetApp();
    ASSERT_EQ(pApp, &app);
    CFOTabPageWnd* pWnd = m_tabs.GetPageWnd(0);
    m_pView->m_pOldMainWnd = &m_top;
    pApp->m_pMainWnd = m_pFrame;
    pWnd->m_bPrintPreview = TRUE;
    m_hFrame = m_pFrame->GetSafeHwnd();
    m_pView->DoPrintPreview();

    auto* pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    EXPECT_EQ(pPreview->GetPageCount(), 7u);
    EXPECT_FALSE(pPreview->RenderPage(5).isNull());
    pPreview->OnPreviewClose();

    EXPECT_EQ(pApp->m_pMainWnd, &m_top);
    EXPECT_TRUE(m_top.IsWindowVisible());
    EXPECT_FALSE(pWnd->m_bPrintPreview);
    EXPECT_FALSE(CWnd::IsWindowHandle(m_hFrame));
    pApp->m_pMainWnd = nullptr;
}

// Preparing a print run through a page window: the page's margin unit follows the canvas, its
// paper goes into the print dialog, the dialog is asked once (also through the stand-in view)
// and the printer DC is made; a preview needs neither dialog nor printer.
TEST_F(TabPagePrintRun, PreparingAPrintRunFillsTheDialogFromThePageAndMakesTheDC)
{
    static int nDialogs = 0;
    static int nAnswer = IDOK;
    struct DialogHookGuard {
        DialogHookGuard()
        {
            CPrintDialog::SetDoModalHook([](CPrintDialog&) {
                ++nDialogs;
                return nAnswer;
            });
        }
        ~DialogHookGuard() { CPrintDialog::SetDoModalHook(nullptr); }
    } guard;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char* name;
        BOOL bPreview;
        int nAnswer;
        bool bThroughStandIn;
        BOOL bResult;
        int nDialogs;
        bool bDC;
    };
    const Row rows[] = {
        {"print", FALSE, IDOK, false, TRUE, 1, true},
        {"print through the stand-in view", FALSE, IDOK, true, TRUE, 1, true},
        {"print cancelled", FALSE, IDCANCEL, false, FALSE, 1, true},
        {"preview", TRUE, IDOK, false, TRUE, 0, false},
    };
    CFOTabPageWnd* pWnd = m_tabs.GetPageWnd(0);
    CFODataModel* pPage = pWnd->GetPageModel();
    ASSERT_NE(pPage, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        nDialogs = 0;
        nAnswer = row.nAnswer;
        pWnd->m_bMetricMargins = TRUE;
        pPage->SetPageSetupUnits(4);
        pPage->SetPaperTwips(12240, 15840);  // letter, not the dialog's A4
        CPrintInfo info;
        info.m_bPreview = row.bPreview;
        info.m_pPD->m_strOutputFile = CString::FromUtf8((dir.path() + QStringLiteral("/run.pdf")).toStdString());
        const BOOL bResult = row.bThroughStandIn ? m_pView->OnPreparePrinting(&info) : pWnd->OnPreparePrinting(&info);
        EXPECT_EQ(bResult, row.bResult);
        EXPECT_EQ(nDialogs, row.nDialogs);
        EXPECT_EQ(info.GetMaxPage(), 7u);
        EXPECT_EQ(pPage->GetPageSetupUnits() & 0xC, 8u);  // hundredths of a millimetre
        const CSize twips = pPage->GetPaperTwips();
        ASSERT_GT(twips.cx, 0);
        ASSERT_NE((twips.cx * 254 + 720) / 1440, 2100);
        EXPECT_EQ(info.m_pPD->m_nPaperWidth, (twips.cx * 254 + 720) / 1440);
        EXPECT_EQ(info.m_pPD->m_nPaperHeight, (twips.cy * 254 + 720) / 1440);
        EXPECT_EQ(info.m_pPD->GetPrinterDC() != nullptr, row.bDC);
    }
    // A page window that leaves the run to its view: the stand-in view asks the dialog itself.
    pWnd->m_bPrintTabPages = FALSE;
    nDialogs = 0;
    nAnswer = IDOK;
    CPrintInfo info;
    info.m_pPD->m_strOutputFile = CString::FromUtf8((dir.path() + QStringLiteral("/own.pdf")).toStdString());
    EXPECT_TRUE(m_pView->OnPreparePrinting(&info));
    EXPECT_EQ(nDialogs, 1);
    pWnd->m_bPrintTabPages = TRUE;
}

// A printer DC made before the dialog on the page's printer is not kept when the user chooses
// another printer in the dialog: the run is prepared on the new one, here a queue that does not
// exist, so the run stops with the reason shown.
TEST_F(TabPagePrintRun, AnOutputChosenInTheDialogReplacesTheEarlierDC)
{
    static int nShown = 0;
    nShown = 0;
    struct HookGuard {
        HookGuard()
        {
            CPrintDialog::SetDoModalHook([](CPrintDialog& dlg) {
                dlg.m_strOutputFile.Empty();
                dlg.SetDeviceName(u"qv-no-such-queue");
                return IDOK;
            });
            AfxSetMessageBoxHook([](LPCTSTR, UINT) {
                ++nShown;
                return IDOK;
            });
        }
        ~HookGuard()
        {
            CPrintDialog::SetDoModalHook(nullptr);
            AfxSetMessageBoxHook(nullptr);
        }
    } guard;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CPrintInfo info;
    info.m_pPD->m_strOutputFile = CString::FromUtf8((dir.path() + QStringLiteral("/run.pdf")).toStdString());
    EXPECT_FALSE(m_tabs.GetPageWnd(0)->OnPreparePrinting(&info));
    EXPECT_EQ(nShown, 1);
    EXPECT_EQ(info.m_pPD->GetPrinterDC(), nullptr);
}

}  // namespace
