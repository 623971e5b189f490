// Mouse input on a design canvas over a page of 5,000 shapes: the time of one event. A hover
// (the cursor chosen for what lies under the pointer) and a press should each stay under 2 ms; one
// arrow-key nudge of 5,000 selected shapes (the recorded move and its repaint) under 50 ms.
#include "bench_canvas_page.h"
#include "core/foviewcore.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The shared fixture: a page of n shapes in rows of 100 (30 x 30, 40 apart), laid out at 100 %
// on a 1920 x 1080 client area, one shape selected.
struct InputBenchCanvas : BenchCanvasPage {
    explicit InputBenchCanvas(int n)
    {
        page.SetCanvasSize(CRect(0, 0, 4000, 4000));
        for (int i = 0; i < n; ++i) {
            auto* p = new BenchCanvasBox(BenchGridCell(i, 100, 40, 30));
            page.AddShape(p);
            shapes.push_back(p);
        }
        core.AttachModel(&page);
        core.SetMapModeValue(MM_ANISOTROPIC);
        const CRect r = page.GetExtentRect();
        core.SetWindowExt(r.Width(), r.Height());
        core.SetViewportExt(r.Width(), r.Height());
        core.SetPageOrigin(r.left, r.top);
        core.OnCanvasSize(1920, 1080);
        core.UpdateHandleMetrics();
        core.AddToSelection(shapes[n / 2]);
    }
    // Device points spread over the client area: over shapes, between them and on handles.
    std::vector<CPoint> HoverPoints() const
    {
        std::vector<CPoint> points;
        for (int y = 5; y < 1080; y += 97)
            for (int x = 7; x < 1920; x += 131)
                points.emplace_back(x, y);
        return points;
    }
    std::vector<CFODrawShape*> shapes;
};

void BM_HoverCursor(benchmark::State& state)
{
    InputBenchCanvas canvas(static_cast<int>(state.range(0)));
    const std::vector<CPoint> points = canvas.HoverPoints();
    size_t i = 0;
    for (auto _ : state) {
        const CPoint& pt = points[i++ % points.size()];
        benchmark::DoNotOptimize(canvas.core.UpdateHoverCursor(0, pt.x, pt.y));
    }
}
BENCHMARK(BM_HoverCursor)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A left press of the select tool at the same points: the hit tests and the selection by the
// click. Each press starts idle (the release's completion runs outside the timing).
void BM_PressSelect(benchmark::State& state)
{
    InputBenchCanvas canvas(static_cast<int>(state.range(0)));
    const std::vector<CPoint> points = canvas.HoverPoints();
    size_t i = 0;
    for (auto _ : state) {
        const CPoint& pt = points[i++ % points.size()];
        benchmark::DoNotOptimize(canvas.core.OnLButtonDown(0, pt));
        state.PauseTiming();
        canvas.core.FinishMouseAction();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PressSelect)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One arrow key with every shape selected: the move is recorded and the area repainted. The
// direction alternates, so the shapes stay where they were.
void BM_ArrowNudgeSelection(benchmark::State& state)
{
    InputBenchCanvas canvas(static_cast<int>(state.range(0)));
    for (CFODrawShape* p : canvas.shapes)
        canvas.core.AddToSelection(p);
    bool bRight = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas.core.OnKeyDown(bRight ? VK_RIGHT : VK_LEFT, 1, 0));
        bRight = !bRight;
    }
}
BENCHMARK(BM_ArrowNudgeSelection)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
