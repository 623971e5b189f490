// Recording a scale and a rotation of 1,000 selected shapes through the canvas, each with its
// undo. Each should stay under 100 ms.
#include "action/foactionhistory.h"
#include "bench_canvas_page.h"
#include "core/foviewcore.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include <benchmark/benchmark.h>

namespace {

// A page of n shapes in a grid, all selected.
struct RecBenchCanvas : BenchCanvasPage {
    explicit RecBenchCanvas(int n)
    {
        page.SetCanvasSize(CRect(0, 0, 20000, 20000));
        for (int i = 0; i < n; ++i)
            page.AddShape(new BenchCanvasBox(BenchGridCell(i, 100, 60, 40)));
        core.AttachModel(&page);
        core.SelectAllShapes();
    }
};

void BM_RecordScaleAndUndo(benchmark::State& state)
{
    RecBenchCanvas canvas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas.core.RecordScale(&canvas.core.m_listSelected, 1.5, 0.5, 0));
        canvas.page.GetHistory().UndoAction();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecordScaleAndUndo)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RecordRotateAndUndo(benchmark::State& state)
{
    RecBenchCanvas canvas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas.core.RecordNewRotate(&canvas.core.m_listSelected, 300));
        canvas.page.GetHistory().UndoAction();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecordRotateAndUndo)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
