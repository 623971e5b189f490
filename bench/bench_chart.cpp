// Charts: a column chart of 12 series by 200 categories rebuilt for each record, its values
// changed between records (the budget is 20 ms a rebuild).
#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"

#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace
