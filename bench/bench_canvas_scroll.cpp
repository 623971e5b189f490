// The design canvas on a 1920 x 1080 host: scrolling one line re-renders the uncovered page into
// the off-screen buffer and paints; a paint without invalidation only copies the buffer, so it
// should cost the same for the sample page and for a page of 5,000 shapes.
#include "barcode/pxbarcodeshapeex.h"
#include "bench_canvas_page.h"
#include "manager/extabmodelmanager.h"
#include "page/fodatamodel.h"
#include "page/fotabpagemodel.h"
#include "shape/fodrawshape.h"
#include "view/fodrawview.h"
#include "wnd_p.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

// The sample's shapes are made by class name when it is read: their classes are linked through
// this reference.
const CRuntimeClass* const kSampleShapeClasses[] = {RUNTIME_CLASS(CPXBarcodeShapeEx)};

class PageView : public CFODrawView {
public:
    void OnDraw(CDC* pDC) override { CFOViewCore::OnDraw(pDC); }
};

// The page to show: the sample's first page (kind 0) or a page of 5,000 rectangles (kind 1).
struct BenchPage {
    std::unique_ptr<CExtTabModelManager> tmpl;
    std::unique_ptr<CFODataModel> own;
    CFODataModel* page = nullptr;
};

bool MakePage(int nKind, BenchPage& out)
{
    // The windows need the widget application before anything makes a plain one.
    ui::EnsureApplication();
    if (nKind == 0) {
        for (const CRuntimeClass* pClass : kSampleShapeClasses)
            if (!CRuntimeClass::FromName(pClass->m_lpszClassName))
                return false;
        out.tmpl = std::make_unique<CExtTabModelManager>();
        if (!out.tmpl->LoadFromFile(CString::FromUtf8(BenchSampleTemplatePath())) || out.tmpl->GetPageCount() < 1) {
            std::fprintf(stderr, "bench_canvas_scroll: %s: %s\n", BenchSampleTemplatePath().c_str(),
                         out.tmpl->GetFileError().ToUtf8().c_str());
            return false;
        }
        out.page = out.tmpl->GetPageAt(0);
        return out.page != nullptr;
    }
    out.own = std::make_unique<CFODataModel>();
    out.own->SetCanvasSize(CRect(0, 0, 4000, 3000));
    for (int i = 0; i < 5000; ++i) {
        const int x = (i % 100) * 40, y = (i / 100) * 60;
        FOPPointList points;
        points.Add(CPoint(x, y));
        points.Add(CPoint(x + 30, y));
        points.Add(CPoint(x + 30, y + 45));
        points.Add(CPoint(x, y + 45));
        auto* pShape = new CFODrawShape;
        pShape->CreateFromPoints(points);
        pShape->UpdateBounds();
        out.own->AddShape(pShape);
    }
    out.page = out.own.get();
    return true;
}

struct Host {
    std::unique_ptr<CWnd> frame;
    PageView* view = nullptr;  // a child of the frame
};

// The sample page fits the host at 100 %: it is shown at 400 % so that there is something to
// scroll.
bool Show(CFODataModel* pPage, int nZoom, Host& host)
{
    host.frame = std::make_unique<CWnd>();
    if (!host.frame->CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1920, 1080), nullptr, 0))
        return false;
    host.view = new PageView;
    if (!host.view->Create(nullptr, u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1920, 1080), host.frame.get(), 1))
        return false;
    host.view->AttachModel(pPage);
    host.view->OnInitialUpdate();
    host.view->SetZoomPercent(nZoom, nZoom);
    host.view->UpdateScrollSizes();
    host.view->InvalidateDocRect(FALSE, FALSE);
    host.view->UpdateWindow();
    QCoreApplication::processEvents();
    return true;
}

void BM_CanvasScrollLineAndPaint(benchmark::State& state)
{
    BenchPage page;
    Host host;
    if (!MakePage(static_cast<int>(state.range(0)), page) || !Show(page.page, state.range(0) == 0 ? 400 : 100, host)) {
        state.SkipWithError("no page to show");
        return;
    }
    int step = 0, moved = 0;
    for (auto _ : state) {
        // Down and back up, one line each, so the canvas never reaches an end.
        const int before = host.view->GetScrollPos(SB_VERT);
        host.view->ScrollLinesV((step++ / 20) % 2 ? SB_LINEUP : SB_LINEDOWN, 1);
        host.view->UpdateWindow();
        moved += host.view->GetScrollPos(SB_VERT) != before;
    }
    if (moved == 0)
        state.SkipWithError("the canvas did not scroll");
}
BENCHMARK(BM_CanvasScrollLineAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CanvasPaintWithoutInvalidation(benchmark::State& state)
{
    BenchPage page;
    Host host;
    if (!MakePage(static_cast<int>(state.range(0)), page) || !Show(page.page, state.range(0) == 0 ? 400 : 100, host)) {
        state.SkipWithError("no page to show");
        return;
    }
    for (auto _ : state) {
        host.view->Invalidate(FALSE);
        host.view->UpdateWindow();
    }
}
BENCHMARK(BM_CanvasPaintWithoutInvalidation)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
