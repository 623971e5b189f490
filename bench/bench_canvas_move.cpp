// A move drag of many selected shapes: the time of one mouse move (snap, ghosts erased and
// drawn, status texts) with 200 and with 2,000 selected shapes. Each should stay under 16 ms,
// one frame at 60 Hz.
#include "bench_canvas_page.h"
#include "core/foviewcore.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "shape/fodrawshape.h"

#include <string>

#include <benchmark/benchmark.h>

namespace {

void BM_MoveDragStep(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CFODataModel page;
    page.SetCanvasSize(CRect(0, 0, 20000, 20000));
    page.GetFormProperties()->m_bWithGrid = TRUE;
    for (int i = 0; i < n; ++i)
        page.AddShape(new BenchCanvasBox(BenchGridCell(i, 50, 40, 30), false));
    BenchCanvasCore core;
    core.AttachModel(&page);
    core.SelectAllShapes();
    // The drag as the first move leaves it: the shapes and their ghosts taken, mode 115.
    core.m_ptTrackStart = CPoint(15, 15);
    core.m_ptMouseMove = CPoint(-1, -1);
    core.m_nTrackMode = 114;
    int step = 0;
    for (auto _ : state) {
        // Moves along a line, so that every step changes the offset.
        step = (step + 1) % 400;
        core.OnMouseMove(0, CPoint(20 + step, 20 + step / 2));
    }
    if (core.m_nTrackMode != 115)
        state.SkipWithError("the move drag did not start");
    state.SetLabel(std::to_string(n) + " shapes");
}
BENCHMARK(BM_MoveDragStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
