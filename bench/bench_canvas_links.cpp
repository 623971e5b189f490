// The link tools per mouse move: the orthogonal and plain route preparations and the whole XOR
// feedback of a corner link (each should stay well under 100 microseconds); and the refresh of
// the canvas after a macro of 1,000 to 4,000 moved shapes (one invalidation, linear in the
// children).
#include "action/foactionhooks.h"
#include "action/fomoveaction.h"
#include "bench_canvas_page.h"
#include "core/foviewcore.h"
#include "page/fodatamodel.h"

#include <benchmark/benchmark.h>

namespace {

class LnkBenchOrderServices : public FOActionPageServices {
public:
    void ClearOrderList(CFODataModel* pModel) override { pModel->ClearOrderList(); }
    void RebuildFromOrderList(CFODataModel* pModel) override { pModel->RebuildFromOrderList(); }
};

struct LnkBenchCanvas : BenchCanvasPage {
    LnkBenchCanvas()
    {
        m_pOld = FOSetActionPageServices(&m_services);
        page.SetCanvasSize(CRect(0, 0, 20000, 20000));
        core.AttachModel(&page);
    }
    ~LnkBenchCanvas() { FOSetActionPageServices(m_pOld); }
    LnkBenchOrderServices m_services;
    FOActionPageServices* m_pOld = nullptr;
};

void BM_OrthogonalRoutePerMove(benchmark::State& state)
{
    LnkBenchCanvas canvas;
    int i = 0;
    for (auto _ : state) {
        CArray<CPoint, CPoint> route;
        route.Add(CPoint(100, 100));
        route.Add(CPoint(400 + i % 200, 80 + i % 300));
        ++i;
        benchmark::DoNotOptimize(canvas.core.PrepareOrthogonalLinkRoute(route));
    }
}
BENCHMARK(BM_OrthogonalRoutePerMove)->Unit(benchmark::kMicrosecond);

void BM_PlainRoutePerMove(benchmark::State& state)
{
    LnkBenchCanvas canvas;
    for (auto _ : state) {
        CArray<CPoint, CPoint> route;
        route.Add(CPoint(100, 100));
        route.Add(CPoint(300, 200));
        route.Add(CPoint(500, 250));
        benchmark::DoNotOptimize(canvas.core.PrepareLinkRoute(route));
    }
}
BENCHMARK(BM_PlainRoutePerMove)->Unit(benchmark::kMicrosecond);

// One mouse move of the corner-link tool: the figure erased at the old point, drawn at the new.
void BM_CornerLinkFeedbackPerMove(benchmark::State& state)
{
    LnkBenchCanvas canvas;
    canvas.core.m_arClickPoints.Add(CPoint(100, 100));
    int i = 0;
    CPoint last(300, 200);
    for (auto _ : state) {
        const CPoint next(300 + i % 100, 200 + i % 50);
        ++i;
        canvas.core.DrawLinkFeedback(last, 93);
        canvas.core.DrawLinkFeedback(next, 93);
        last = next;
    }
}
BENCHMARK(BM_CornerLinkFeedbackPerMove)->Unit(benchmark::kMicrosecond);

// A macro of n single-shape moves, run and refreshed, then undone.
void BM_RefreshAfterMacro(benchmark::State& state)
{
    LnkBenchCanvas canvas;
    const int n = static_cast<int>(state.range(0));
    CFOCompList shapes;
    for (int i = 0; i < n; ++i) {
        auto* p = new BenchCanvasBox(BenchGridCell(i, 100, 60, 40));
        canvas.page.AddShape(p);
        shapes.AddTail(p);
    }
    const int nName = 0, nKind = 4000, nOff = 0;
    for (auto _ : state) {
        canvas.core.BeginMacroAction(&nName, &nKind, &nOff, &nOff, &nOff);
        for (CFODrawShape* p : FOShapesOf(&shapes)) {
            CFOCompList one;
            one.AddTail(p);
            canvas.core.AddAction(new CFOMoveCompsAction(&canvas.page, &one, 1, 0));
        }
        canvas.core.EndMacroAction();
        canvas.page.GetHistory().UndoAction();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RefreshAfterMacro)->RangeMultiplier(2)->Range(1000, 4000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
