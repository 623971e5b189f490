// A line-property change over 5,000 selected shapes through the Line Properties command (one
// undoable step), and its undo. Each should stay under 200 ms.
#include "action/foactionhistory.h"
#include "bench_canvas_page.h"
#include "core/fopropdialogrunner.h"
#include "core/foviewcore.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

#include <benchmark/benchmark.h>

namespace {

// The dialog's answer: a new colour and width each run, OK with a change.
int g_nPdbRun = 0;
int PdbLineDialog(FOPropDialogRun& run)
{
    ++g_nPdbRun;
    // Red steps by one each run and the width alternates between 3 and 2, so two runs in a row
    // never give the same line: run 1 answers RGB(1, 10, 20) and width 3, run 2 RGB(2, 10, 20) and
    // width 2.
    run.values.SetColor(P_ID_LINE_COLOR, RGB(g_nPdbRun & 0xFF, 10, 20));
    run.values.SetInt(P_ID_LINE_WIDTH, 2 + (g_nPdbRun & 1));
    run.bChanged = TRUE;
    return IDOK;
}

struct PdbCanvas : BenchCanvasPage {
    explicit PdbCanvas(int n)
    {
        // The runner is set outside this object, so the one it replaces is kept for the destructor
        // to put back.
        m_pfnOld = FOSetPropDialogRunner(FO_PROPDLG_LINE, &PdbLineDialog);
        page.SetCanvasSize(CRect(0, 0, 20000, 20000));
        // With 5,000 shapes the grid has 50 rows and its last cell ends at (5980, 2980), well
        // inside the canvas; neighbours stay 20 apart.
        for (int i = 0; i < n; ++i)
            page.AddShape(new BenchCanvasBox(BenchGridCell(i, 100, 60, 40)));
        core.AttachModel(&page);
        core.SelectAllShapes();
    }
    ~PdbCanvas() { FOSetPropDialogRunner(FO_PROPDLG_LINE, m_pfnOld); }
    FOPropDialogRunner m_pfnOld = nullptr;
};

void BM_LinePropertiesOverSelection(benchmark::State& state)
{
    PdbCanvas canvas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        canvas.core.OnLineProperties();
        // The undo runs off the clock and takes the lines back, so each timed command starts from
        // the same shapes.
        state.PauseTiming();
        canvas.page.GetHistory().UndoAction();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LinePropertiesOverSelection)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_UndoLinePropertiesOverSelection(benchmark::State& state)
{
    PdbCanvas canvas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each undo needs a fresh change to take back; making it is not timed.
        state.PauseTiming();
        canvas.core.OnLineProperties();
        state.ResumeTiming();
        benchmark::DoNotOptimize(canvas.page.GetHistory().UndoAction());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UndoLinePropertiesOverSelection)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
