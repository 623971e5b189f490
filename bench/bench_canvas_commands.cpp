// Stacking-order commands on 1,000 selected shapes of pages of 2,500 to 10,000 shapes (one
// macro each, undone again; the time should grow linearly with the page), and the merge of
// 200 overlapping polygons into one path.
#include "action/foactionhistory.h"
#include "action/foactionhooks.h"
#include "bench_canvas_page.h"
#include "core/foviewcore.h"
#include "lines/fopathshape.h"
#include "page/fodatamodel.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class CmdBenchOrderServices : public FOActionPageServices {
public:
    void ClearOrderList(CFODataModel* pModel) override { pModel->ClearOrderList(); }
    void RebuildFromOrderList(CFODataModel* pModel) override { pModel->RebuildFromOrderList(); }
};

// A page of n shapes; every n/1000-th one selected.
struct CmdBenchCanvas : BenchCanvasPage {
    explicit CmdBenchCanvas(int n)
    {
        m_pOld = FOSetActionPageServices(&m_services);
        page.SetCanvasSize(CRect(0, 0, 20000, 20000));
        core.AttachModel(&page);
        for (int i = 0; i < n; ++i) {
            auto* p = new BenchCanvasBox(BenchGridCell(i, 100, 60, 40));
            page.AddShape(p);
            if (i % (n / 1000) == 0)
                selection.AddTail(p);
        }
    }
    ~CmdBenchCanvas() { FOSetActionPageServices(m_pOld); }

    CFOCompList selection;
    CmdBenchOrderServices m_services;
    FOActionPageServices* m_pOld = nullptr;
};

void BM_BringToFrontAndUndo(benchmark::State& state)
{
    CmdBenchCanvas canvas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        canvas.core.BringToFront(&canvas.selection);
        canvas.page.GetHistory().UndoAction();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BringToFrontAndUndo)->RangeMultiplier(2)->Range(2500, 10000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_SendBackwardAndUndo(benchmark::State& state)
{
    CmdBenchCanvas canvas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        canvas.core.SendBackward(&canvas.selection);
        canvas.page.GetHistory().UndoAction();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SendBackwardAndUndo)->RangeMultiplier(2)->Range(2500, 10000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_MergePolygons(benchmark::State& state)
{
    FORegisterLineShapes();
    BenchCanvasPage canvas;
    canvas.page.SetCanvasSize(CRect(0, 0, 20000, 20000));
    canvas.core.AttachModel(&canvas.page);
    CFOCompList shapes;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        const int x = (i % 20) * 30, y = (i / 20) * 30;
        const POINT points[] = {{x, y}, {x + 45, y + 5}, {x + 40, y + 45}, {x + 3, y + 40}};
        auto* p = new CFOPathShape;
        p->CreateFromPoints(points, 4, TRUE);
        canvas.page.AddShape(p);
        shapes.AddTail(p);
    }
    for (auto _ : state) {
        canvas.core.MergeShapes(&shapes, 0);
        canvas.page.GetHistory().UndoAction();
    }
}
BENCHMARK(BM_MergePolygons)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
