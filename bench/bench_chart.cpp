// Charts: a column chart of 12 series by 200 categories rebuilt for each record, its values
// changed between records (the budget is 20 ms a rebuild); each plot family rebuilt for 10
// series by 1,000 categories (100 ms); a smooth curve of 1,000 points at 20 steps (10 ms).
#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_RebuildChartRecord(benchmark::State& state)
{
    auto* pChart = new CFOPChartShape;
    pChart->AddRef();
    auto* pData = new CFOPChartData(12, 200);
    for (int c = 0; c < 200; ++c)
        pData->CategoryLabels.Add(CString(std::string("Category ") + std::to_string(c)));
    for (int s = 0; s < 12; ++s)
        pData->SeriesLabels.Add(CString(std::string("Series ") + std::to_string(s)));
    pChart->SetChartData(pData, TRUE, TRUE);
    pChart->Create(CRect(0, 0, 1100, 800));
    int nRecord = 0;
    for (auto _ : state) {
        ++nRecord;
        for (int s = 0; s < 12; ++s)
            for (int c = 0; c < 200; ++c)
                pData->ValueAt(s, c) = (s * 37 + c * 11 + nRecord * 7) % 1000 / 10.0;
        pChart->RebuildParts();
        benchmark::DoNotOptimize(pChart->GetChildCount());
    }
    state.SetItemsProcessed(state.iterations());
    pChart->Release();
}
BENCHMARK(BM_RebuildChartRecord)->Unit(benchmark::kMillisecond);

// The kind of each family: line, area, columns, bars, combination, pie, doughnut, XY, radar,
// stock with volume.
void BM_RebuildPlotFamily(benchmark::State& state)
{
    const int nKind = static_cast<int>(state.range(0));
    auto* pChart = new CFOPChartShape;
    pChart->AddRef();
    auto* pData = new CFOPChartData(10, 1000);
    for (int s = 0; s < 10; ++s)
        for (int c = 0; c < 1000; ++c)
            pData->ValueAt(s, c) = s == 0 && nKind >= 32 ? c : 1 + (s * 37 + c * 11) % 1000 / 10.0;
    pChart->SetChartData(pData, TRUE, TRUE);
    pChart->Create(CRect(0, 0, 1100, 800));
    pChart->SetChartKind(nKind);
    if (nKind == 37)
        pChart->SetLineSeriesCount(3, FALSE);
    for (auto _ : state) {
        pChart->RebuildParts();
        benchmark::DoNotOptimize(pChart->GetChildCount());
    }
    pChart->Release();
}
BENCHMARK(BM_RebuildPlotFamily)
    ->Arg(14)->Arg(9)->Arg(4)->Arg(6)->Arg(37)->Arg(12)->Arg(18)->Arg(33)->Arg(23)->Arg(42)
    ->Unit(benchmark::kMillisecond);

void BM_SmoothCurve(benchmark::State& state)
{
    std::vector<POINT> points;
    for (int i = 0; i < 1000; ++i)
        points.push_back(POINT{i * 10, (i * 7919) % 500});
    std::vector<POINT> curve;
    for (auto _ : state) {
        if (state.range(0))
            CFOPChartShape::BSplineCurve(20, curve, points.data(), 999, 3);
        else
            CFOPChartShape::NaturalSplineCurve(points.data(), 999, 20, curve);
        benchmark::DoNotOptimize(curve.data());
    }
}
BENCHMARK(BM_SmoothCurve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
