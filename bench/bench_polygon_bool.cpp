// Union and intersection of two overlapping wavy outlines of 2,000 and 4,000 vertices each, as
// the canvas merges and intersects path shapes. The engine is quadratic in the vertices: doubling
// them should cost at most about four times the time.
#include "geometry/fopolygonbool.h"
#include "geometry/fopsimplepolygon.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A circle of radius 100,000 with twelve waves, centred at (cx, 0).
FOPCompleteWatcher BenchWavyOutline(int n, double cx, double phase)
{
    std::vector<POINT> pts(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = 100000 + 8000 * std::sin(12 * a + phase);
        pts[static_cast<std::size_t>(i)] =
            POINT{static_cast<LONG>(std::lround(cx + r * std::cos(a))), static_cast<LONG>(std::lround(r * std::sin(a)))};
    }
    return FOPCompleteWatcher(FOPSimplePolygon(pts.data(), nullptr, n, TRUE), 1.0);
}

template <BOOL (*Op)(FOPCompleteWatcher&, FOPCompleteWatcher, CString*)>
void BenchBooleanOp(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const FOPCompleteWatcher a = BenchWavyOutline(n, 0, 0);
    const FOPCompleteWatcher b = BenchWavyOutline(n, 60000, 1);
    LONG rings = 0;
    for (auto _ : state) {
        FOPCompleteWatcher r(a);
        if (!Op(r, b, nullptr)) state.SkipWithError("operation failed");
        rings = r.GetCount();
        benchmark::DoNotOptimize(rings);
    }
    state.counters["rings"] = static_cast<double>(rings);
    state.counters["vertices"] = n;
}

void BM_PolygonUnion(benchmark::State& state) { BenchBooleanOp<FOPPolygonUnion>(state); }
void BM_PolygonIntersection(benchmark::State& state) { BenchBooleanOp<FOPPolygonIntersection>(state); }

}  // namespace

BENCHMARK(BM_PolygonUnion)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonIntersection)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
