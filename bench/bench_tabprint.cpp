// A tabbed document of 20 and of 200 pages, each 2 x 2 sheets, printed through the tab page
// window's print steps into a PDF file: output pages per second, which should stay flat as the
// document grows (finding the page of an output page walks the page list once).
#include "dc.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "print.h"
#include "shape/fodrawshape.h"
#include "view/fomultipagetabwnd.h"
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

}  // namespace
