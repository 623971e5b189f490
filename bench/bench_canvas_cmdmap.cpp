// Every update handler of the canvas command map run once, as opening the menus does, with
// 10,000 selected shapes: the handlers read the selection's cached statistics, so the pass
// stays well under 5 ms; once with the statistics warm and once right after a selection change.
// Run with QT_QPA_PLATFORM=offscreen (set when missing).
#include "bench_canvas_page.h"
#include "cmdtarget.h"
#include "view/fopdrawwnd.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void CmbEnsureApplication()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_canvas_cmdmap";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// The window host without a window; cursors are ignored.
class CmbHost : public CFOPDrawWnd {
public:
    void SetCanvasCursor(int) override {}
    void SetStandardCursor(int) override {}
};

// Every id that has an update row in the host's map.
std::vector<UINT> CmbUpdateIds(CCmdTarget& target)
{
    std::vector<UINT> ids;
    const AFX_MSGMAP* pMap = target.GetMessageMap();
    for (int i = 0; i < pMap->nCount; ++i) {
        const AFX_MSGMAP_ENTRY& e = pMap->lpEntries[i];
        if (e.kind == AfxEntryKind::Update || e.kind == AfxEntryKind::UpdateRange)
            for (UINT nID = e.nID; nID <= e.nLastID; ++nID)
                ids.push_back(nID);
    }
    return ids;
}

struct CmbCanvas {
    CmbCanvas()
    {
        CmbEnsureApplication();
        page.SetCanvasSize(CRect(0, 0, 20000, 20000));
        host.AttachModel(&page);
        for (int i = 0; i < 10000; ++i) {
            auto* p = new BenchCanvasBox(BenchGridCell(i, 100, 60, 40));
            page.AddShape(p);
            host.AddToSelection(p);
        }
        ids = CmbUpdateIds(host);
    }
    ~CmbCanvas() { host.AttachModel(nullptr); }
    void RunUpdates()
    {
        for (UINT nID : ids) {
            CCmdUI ui;
            ui.m_nID = nID;
            ui.DoUpdate(&host, TRUE);
            benchmark::DoNotOptimize(ui.m_bEnabled);
        }
    }

    CFODataModel page;
    CmbHost host;
    std::vector<UINT> ids;
};

void BM_AllUpdateHandlersWith10000Selected(benchmark::State& state)
{
    CmbCanvas canvas;
    canvas.RunUpdates();
    for (auto _ : state)
        canvas.RunUpdates();
    state.counters["handlers"] = static_cast<double>(canvas.ids.size());
}
BENCHMARK(BM_AllUpdateHandlersWith10000Selected)->Unit(benchmark::kMillisecond);

// The selection changes before each pass: the statistics are computed once for the pass.
void BM_AllUpdateHandlersAfterASelectionChange(benchmark::State& state)
{
    CmbCanvas canvas;
    CFODrawShape* pLast = canvas.page.GetShapeAt(canvas.page.GetShapeCount() - 1);
    for (auto _ : state) {
        canvas.host.RemoveFromSelection(pLast);
        canvas.host.AddToSelection(pLast);
        canvas.RunUpdates();
    }
}
BENCHMARK(BM_AllUpdateHandlersAfterASelectionChange)->Unit(benchmark::kMillisecond);

// The selection change of the benchmark above alone, for comparison.
void BM_SelectionChangeAlone(benchmark::State& state)
{
    CmbCanvas canvas;
    CFODrawShape* pLast = canvas.page.GetShapeAt(canvas.page.GetShapeCount() - 1);
    for (auto _ : state) {
        canvas.host.RemoveFromSelection(pLast);
        canvas.host.AddToSelection(pLast);
    }
}
BENCHMARK(BM_SelectionChangeAlone)->Unit(benchmark::kMillisecond);

}  // namespace
