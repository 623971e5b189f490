// A page of 2,000 shapes printed through the scroll view's print steps into a PDF file, as one
// print page and as 20 tiles: pages per second. A tile costs one pass over the shape list plus
// the shapes that meet it, so 20 tiles should cost little more than 20 times a twentieth.
#include "page/fodatamodel.h"
#include "dc.h"
#include "print.h"
#include "shape/fodrawshape.h"
#include "view/fodrawview.h"
#include "wnd_p.h"

#include <QCoreApplication>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

class PrintView : public CFODrawView {
public:
    void OnDraw(CDC* pDC) override { CFOViewCore::OnDraw(pDC); }
};

// A rectangle that draws its outline and fill.
class BenchBoxShape : public CFODrawShape {
public:
    void OnDraw3d(CDC* pDC) override
    {
        const CRect rc = GetBoundRect();
        pDC->Rectangle(&rc);
    }
};

// 2,000 rectangles on a 2000 x 1000 page; the print page is the whole page or a fifth of its
// width and a quarter of its height.
std::unique_ptr<CFODataModel> MakeTiledPage(int nTiles)
{
    auto pPage = std::make_unique<CFODataModel>();
    pPage->SetCanvasSize(CRect(0, 0, 2000, 1000));
    if (nTiles == 1)
        pPage->SetScaledPageRect(CRect(0, 0, 1999, 999));
    else
        pPage->SetScaledPageRect(CRect(0, 0, 399, 249));
    for (int i = 0; i < 2000; ++i) {
        const int x = (i % 50) * 40, y = (i / 50) * 25;
        FOPPointList points;
        points.Add(CPoint(x + 2, y + 2));
        points.Add(CPoint(x + 36, y + 2));
        points.Add(CPoint(x + 36, y + 22));
        points.Add(CPoint(x + 2, y + 22));
        auto* pShape = new BenchBoxShape;
        pShape->CreateFromPoints(points);
        pShape->UpdateBounds();
        pPage->AddShape(pShape);
    }
    return pPage;
}

void BM_PrintPageAsTiles(benchmark::State& state)
{
    ui::EnsureApplication();
    const int nTiles = static_cast<int>(state.range(0));
    auto pPage = MakeTiledPage(nTiles);
    CWnd frame;
    if (!frame.CreateEx(0, nullptr, u"bench", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0)) {
        state.SkipWithError("no host window");
        return;
    }
    auto* pView = new PrintView;  // a child of the frame
    if (!pView->Create(nullptr, u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frame, 1)) {
        state.SkipWithError("no view");
        return;
    }
    pView->AttachModel(pPage.get());
    pView->OnInitialUpdate();
    QCoreApplication::processEvents();
    const std::string path = (std::filesystem::temp_directory_path() / "qv-bench-print-tiles.pdf").string();
    const CString strPath = CString::FromUtf8(path);

    // The job's preparation (page count, printer settings) once; each iteration prints the
    // document.
    CPrintInfo info;
    info.m_bPreview = TRUE;  // no print dialog
    pView->OnPreparePrinting(&info);
    long long nPages = 0;
    for (auto _ : state) {
        CPdfDC dc;
        if (!dc.Create(strPath, 2100, 2970, 300)) {
            state.SkipWithError("the PDF file cannot be written");
            break;
        }
        pView->OnBeginPrinting(&dc, &info);
        dc.StartDoc(u"tiles");
        for (info.m_nCurPage = 1; info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage) {
            pView->OnPrepareDC(&dc, &info);
            info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
            dc.DPtoLP(&info.m_rectDraw);
            dc.StartPage();
            pView->OnPrint(&dc, &info);
            dc.EndPage();
            ++nPages;
        }
        dc.EndDoc();
        pView->OnEndPrinting(&dc, &info);
    }
    if (nPages != static_cast<long long>(state.iterations()) * nTiles)
        state.SkipWithError("the page did not print as the expected number of pages");
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(nPages), benchmark::Counter::kIsRate);
    std::error_code ec;
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_PrintPageAsTiles)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
