// The palettes in their host windows: one paint of the hexagon palette and of the brush palette
// into the host's buffer, and the hit test of one mouse move over the hexagon. Each should stay
// under 2 ms.
#include "afxwin.h"
#include "pickers/fopalettewnd.h"
#include "support/foglobals.h"
#include "wnd_p.h"

#include <benchmark/benchmark.h>

namespace {

void BenchSetUp()
{
    ui::EnsureApplication();
    static const bool s_init = [] {
        FOInitGlobals(nullptr, 1);
        return true;
    }();
    (void)s_init;
}

void BM_PaintHexagonPalette(benchmark::State& state)
{
    BenchSetUp();
    CWnd dialog;
    dialog.CreateEx(0, nullptr, u"bench", WS_POPUP, CRect(0, 0, 400, 400), nullptr, 0);
    CFODropPaletteWnd host;
    host.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 290), &dialog, 100, 0, FALSE);
    for (auto _ : state) {
        host.Invalidate(FALSE);
        host.UpdateWindow();
    }
}
BENCHMARK(BM_PaintHexagonPalette)->Unit(benchmark::kMillisecond);

void BM_PaintBrushPalette(benchmark::State& state)
{
    BenchSetUp();
    CWnd dialog;
    dialog.CreateEx(0, nullptr, u"bench", WS_POPUP, CRect(0, 0, 400, 400), nullptr, 0);
    CFOBrushTypeWnd host;
    host.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 240), &dialog, 101, 3, FALSE);
    for (auto _ : state) {
        host.Invalidate(FALSE);
        host.UpdateWindow();
    }
}
BENCHMARK(BM_PaintBrushPalette)->Unit(benchmark::kMillisecond);

void BM_HexagonMouseMoveHitTest(benchmark::State& state)
{
    BenchSetUp();
    CFODropPaletteControl palette;
    palette.Create(nullptr, 0, CRect(0, 0, 260, 290), FALSE);
    int n = 0;
    for (auto _ : state) {
        // Across the hexagon and the grey row, a different point each time.
        const CPoint pt(5 + (n * 37) % 250, 5 + (n * 53) % 250);
        ++n;
        benchmark::DoNotOptimize(palette.HitTest(pt));
    }
}
BENCHMARK(BM_HexagonMouseMoveHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
