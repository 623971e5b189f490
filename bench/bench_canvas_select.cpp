// The canvas's selection on pages of many shapes: Select All (the tab-order sort makes it
// n log n), clearing, and the view update after one move of 1,000 shapes. Select All of
// 10,000 shapes should stay well under 50 ms.
#include "action/fomoveaction.h"
#include "bench_canvas_page.h"
#include "core/foviewcore.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include <memory>

#include <benchmark/benchmark.h>

namespace {

// A page of n shapes in a grid, their tab orders in reverse so that the sort has work to do.
struct Canvas : BenchCanvasPage {
    explicit Canvas(int n)
    {
        page.SetCanvasSize(CRect(0, 0, 20000, 20000));
        for (int i = 0; i < n; ++i) {
            auto* p = new BenchCanvasBox(BenchGridCell(i, 500, 40, 30));
            p->SetTabOrder(n - i);
            page.AddShape(p);
        }
        core.AttachModel(&page);
    }
};

void BM_SelectAll(benchmark::State& state)
{
    Canvas canvas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        canvas.core.SelectAllShapes();
        state.PauseTiming();
        canvas.core.ClearSelection(FALSE, TRUE, TRUE);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

void BM_ClearSelection(benchmark::State& state)
{
    Canvas canvas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        canvas.core.SelectAllShapes();
        state.ResumeTiming();
        canvas.core.ClearSelection(TRUE, TRUE, TRUE);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClearSelection)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The canvas's update for a move of 1,000 selected shapes.
void BM_UpdateAfterMove(benchmark::State& state)
{
    Canvas canvas(1000);
    canvas.core.SelectAllShapes();
    CFOMoveCompsAction move(&canvas.page, &canvas.core.m_listSelected, 5, 5);
    move.Execute();
    for (auto _ : state)
        canvas.core.OnModelUpdate(nullptr, 0, &move);
}
BENCHMARK(BM_UpdateAfterMove)->Unit(benchmark::kMillisecond);

}  // namespace
