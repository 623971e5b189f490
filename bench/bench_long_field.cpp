// A text shape drawn with a short field and with fields of 100 KB and 10 MB: only the lines the
// box shows are broken, so each long field costs about what the short one does. Each run prints
// its time against the short field's. The same with one unbroken word of 100 KB, 1 MB and 10 MB,
// cut over the lines: its time grows with the text, not with its square.
#include "dc.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "wnd_p.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

double g_shortSeconds = 0;

void DrawField(benchmark::State& state, const char* pszName, const char16_t* pszPiece)
{
    ui::EnsureApplication();
    CString strText;
    while (strText.GetLength() < state.range(0))
        strText += pszPiece;
    CFODrawShape shape;
    shape.Create(CRect(20, 20, 620, 200));
    shape.SetPropInt(P_ID_TEXT_MULTILINE, 1);
    shape.SetPropString(P_ID_FONT_FACENAME, u"Arial");
    shape.SetCaption(strText);
    shape.SetWithLabel(1);
    CImageDC dc(640, 240);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        shape.OnDraw(&dc);
        dc.Flush();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double each = seconds / static_cast<double>(state.iterations());
    if (state.range(0) <= 64) {
        g_shortSeconds = each;
    } else if (g_shortSeconds > 0) {
        state.counters["x_short"] = each / g_shortSeconds;
        std::printf("%s/%lld: %.2f times the time of a short field (%.3f ms)\n", pszName,
                    static_cast<long long>(state.range(0)), each / g_shortSeconds, g_shortSeconds * 1000);
    }
}
void BM_DrawLongField(benchmark::State& state) { DrawField(state, "BM_DrawLongField", u"Longname Verylong "); }
BENCHMARK(BM_DrawLongField)->Arg(16)->Arg(100 * 1024)->Arg(10 * 1024 * 1024)->Unit(benchmark::kMillisecond);

void BM_DrawLongWord(benchmark::State& state) { DrawField(state, "BM_DrawLongWord", u"LongnameVerylong"); }
BENCHMARK(BM_DrawLongWord)->Arg(16)->Arg(100 * 1024)->Arg(1024 * 1024)->Arg(10 * 1024 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace
