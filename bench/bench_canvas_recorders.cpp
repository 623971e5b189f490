// Recording a scale and a rotation of 1,000 selected shapes through the canvas, each with its
// undo. Each should stay under 100 ms.
#include "action/foactionhistory.h"
#include "core/foviewcore.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include <benchmark/benchmark.h>

namespace {

class RecBenchCore : public CFOViewCore {
public:
    void SetCanvasCursor(int) override {}
    void SetStandardCursor(int) override {}
    void GetCanvasClientRect(CRect& rect) override { rect = CRect(0, 0, 1920, 1080); }
};

class RecBenchBox : public CFODrawShape {
public:
    explicit RecBenchBox(const CRect& rc)
    {
        FOPPointList points;
        points.Add(CPoint(rc.left, rc.top));
        points.Add(CPoint(rc.right, rc.top));
        points.Add(CPoint(rc.right, rc.bottom));
        points.Add(CPoint(rc.left, rc.bottom));
        CreateFromPoints(points);
        SetFrameHandles(TRUE);
        UpdateBounds();
    }
};

// A page of n shapes in a grid, all selected.
struct RecBenchCanvas {
    explicit RecBenchCanvas(int n)
    {
        page.SetCanvasSize(CRect(0, 0, 20000, 20000));
        for (int i = 0; i < n; ++i) {
            const int x = (i % 100) * 60, y = (i / 100) * 60;
            page.AddShape(new RecBenchBox(CRect(x, y, x + 40, y + 40)));
        }
        core.AttachModel(&page);
        core.SelectAllShapes();
    }
    CFODataModel page;
    RecBenchCore core;  // after the page: detaches first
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
