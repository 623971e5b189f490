// A tabbed document of 20 and of 200 pages, each 2 x 2 sheets, printed through the tab page
// window's print steps into a PDF file: output pages per second, which should stay flat as the
// document grows (finding the page of an output page walks the page list once).
// A document of 500 pages shown with 5 and with 500 tabs: one switch of the current page (the
// pages' leave query, scroll save and restore, layout, strip repaint) should stay under 5 ms.
#include "dc.h"
#include "docview.h"
#include "frame.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "print.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "tabs/fotabcontrolwnd.h"
#include "tabs/fomultipagetabwnd.h"
#include "view/fotabpageview.h"
#include "view/fotabpagewnd.h"
#include "wnd_p.h"

#include <QCoreApplication>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

// A rectangle that draws its outline and fill.
class TabBenchBoxShape : public CFODrawShape {
public:
    void OnDraw3d(CDC* pDC) override
    {
        const CRect rc = GetBoundRect();
        pDC->Rectangle(&rc);
    }
};

// Pages of 2 x 2 sheets, 100 rectangles spread over each page.
std::unique_ptr<CFOTabModelManager> MakeTabBenchDocument(int nPages)
{
    auto pDoc = std::make_unique<CFOTabModelManager>();
    for (int p = 0; p < nPages; ++p) {
        pDoc->SetCurrentPageIndex(-1);
        CFOTabPageModel* pPage = pDoc->NewPage(CString());
        pPage->UpdatePageFromPrinter();
        RECT rcSheet{};
        pPage->GetPageMargins(&rcSheet);
        const int w = 2 * (rcSheet.right - rcSheet.left), h = 2 * (rcSheet.bottom - rcSheet.top);
        pPage->SetCanvasSize(CRect(0, 0, w, h));
        for (int i = 0; i < 100; ++i) {
            const int x = (i % 10) * w / 10, y = (i / 10) * h / 10;
            FOPPointList points;
            points.Add(CPoint(x + 2, y + 2));
            points.Add(CPoint(x + 30, y + 2));
            points.Add(CPoint(x + 30, y + 20));
            points.Add(CPoint(x + 2, y + 20));
            auto* pShape = new TabBenchBoxShape;
            pShape->CreateFromPoints(points);
            pShape->UpdateBounds();
            pPage->AddShape(pShape);
        }
    }
    pDoc->SetCurrentPageIndex(0);
    return pDoc;
}

void BM_PrintTabbedDocument(benchmark::State& state)
{
    ui::EnsureApplication();
    FOInitGlobals(nullptr, 1);
    const int nPages = static_cast<int>(state.range(0));
    auto pDoc = MakeTabBenchDocument(nPages);
    CWnd top;
    CFOMultiPageTabWnd tabs;
    if (!top.CreateEx(0, nullptr, u"bench", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0) ||
        !tabs.Create(pDoc.get(), CRect(0, 0, 800, 600), &top, 1)) {
        state.SkipWithError("no sheet-tab window");
        return;
    }
    QCoreApplication::processEvents();
    CFOTabPageWnd* pWnd = tabs.GetPageWnd(0);
    const std::string path = (std::filesystem::temp_directory_path() / "qv-bench-tabprint.pdf").string();
    const CString strPath = CString::FromUtf8(path);

    // The job's preparation (page count, printer settings) once; each iteration prints the
    // whole document.
    CPrintInfo info;
    info.m_bPreview = TRUE;
    pWnd->OnPreparePrinting(&info);
    const long long nSheets = info.GetMaxPage();
    long long nPrinted = 0;
    for (auto _ : state) {
        CPdfDC dc;
        if (!dc.Create(strPath, 2100, 2970, 300)) {
            state.SkipWithError("the PDF file cannot be written");
            break;
        }
        pWnd->OnBeginPrinting(&dc, &info);
        dc.StartDoc(u"tabs");
        for (info.m_nCurPage = 1; info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage) {
            pWnd->OnPrepareDC(&dc, &info);
            info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
            dc.DPtoLP(&info.m_rectDraw);
            dc.StartPage();
            pWnd->OnHostPrint(&dc, &info);
            dc.EndPage();
            ++nPrinted;
        }
        dc.EndDoc();
        pWnd->OnEndPrinting(&dc, &info);
    }
    if (nSheets != 4LL * nPages)
        state.SkipWithError("the document did not count as 4 sheets a page");
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(nPrinted), benchmark::Counter::kIsRate);
    std::error_code ec;
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_PrintTabbedDocument)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SwitchCurrentPage(benchmark::State& state)
{
    ui::EnsureApplication();
    FOInitGlobals(nullptr, 1);
    const int nTabs = static_cast<int>(state.range(0));
    auto pDoc = MakeTabBenchDocument(500);
    auto* pFrame = new CFrameWnd;  // deletes itself with its window
    CFOMultiPageTabWnd tabs;
    CCreateContext ctx;
    ctx.m_pNewViewClass = RUNTIME_CLASS(CFOTabPageView);
    if (!pFrame->Create(nullptr, u"bench") ||
        !tabs.Create(pFrame, pDoc.get(), &ctx, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, AFX_IDW_PANE_FIRST)) {
        state.SkipWithError("no sheet-tab window");
        return;
    }
    pFrame->MoveWindow(0, 0, 900, 600);
    for (int i = 0; i < nTabs; ++i)
        if (!tabs.AddPageView(pDoc->GetPageAt(i * (500 / nTabs)), nullptr, 0)) {
            state.SkipWithError("no page view");
            pFrame->DestroyWindow();
            return;
        }
    pFrame->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    // Each switch goes between the first and the last tab, as a click on the strip asks it.
    int nNext = 0;
    for (auto _ : state) {
        if (tabs.SendMessage(FOWM_TAB_QUERYCHANGE, static_cast<WPARAM>(nNext)) == 0)
            tabs.ActivatePage(nNext);
        tabs.GetTabControl()->UpdateWindow();
        nNext = nNext == 0 ? nTabs - 1 : 0;
    }
    if (tabs.GetActivePageIndex() != (nNext == 0 ? nTabs - 1 : 0))
        state.SkipWithError("the pages did not switch");
    pFrame->DestroyWindow();
}
BENCHMARK(BM_SwitchCurrentPage)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
