// The bundled sample page rendered per record into PNG files and PDF pages, over generated
// data of 1,000 and 100,000 records. Records are visited with a large stride, so that the
// 100,000 case touches records all over the data; the cost per record must not grow with it.
#include "gdiobj.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "bench_canvas_page.h"
#include "bench_tempfolder.h"
#include "programfolders.h"
#include "public/vdpsource.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

struct SampleData {
    std::string folder;
    std::unique_ptr<CExtTabModelManager> tmpl;
    std::unique_ptr<CRecordPageRenderer> renderer;
};

std::string TempFolder() { return BenchTempFolder("bench-render"); }

// The sample template over n generated records, made once per size.
SampleData& Data(int nRecords)
{
    // Never destroyed: at exit the templates would outlive the globals of the model.
    static auto& cache = *new std::map<int, SampleData>;
    auto it = cache.find(nRecords);
    if (it != cache.end())
        return it->second;
    GdiEnsureApplication();
    SampleData& d = cache[nRecords];
    d.folder = TempFolder();
    const std::string csv = d.folder + "/records-" + std::to_string(nRecords) + ".csv";
    {
        std::ofstream out(csv, std::ios::binary);
        out << "Name,Order,Amount,City,Country\n";
        for (int i = 0; i < nRecords; ++i)
            out << "Customer " << i << ",B-" << (100000 + i) << ',' << (i % 997) << '.' << (i % 100) << ",City " << (i % 311)
                << ",Country " << (i % 53) << '\n';
    }
    d.tmpl = std::make_unique<CExtTabModelManager>();
    const std::string sample = BenchSampleTemplatePath();
    if (!d.tmpl->LoadFromFile(CString::FromUtf8(sample))) {
        std::fprintf(stderr, "bench_render_sample: %s: %s\n", sample.c_str(), d.tmpl->GetFileError().ToUtf8().c_str());
        std::abort();
    }
    if (d.tmpl->GetSourceManager().AddNewVDPConnect(CString::FromUtf8(csv)) != 1) {
        std::fprintf(stderr, "bench_render_sample: %s: the records could not be connected\n", csv.c_str());
        std::abort();
    }
    d.renderer = std::make_unique<CRecordPageRenderer>(*d.tmpl);
    if (d.renderer->GetSheetCount() != nRecords) {
        std::fprintf(stderr, "bench_render_sample: %d sheets for %d records\n", d.renderer->GetSheetCount(), nRecords);
        std::abort();
    }
    return d;
}

constexpr int kStride = 7919;  // a prime: every record is reached in turn

void BM_RenderSamplePng(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    SampleData& d = Data(n);
    const CString strPath = CString::FromUtf8(d.folder + "/page.png");
    int nSheet = 0;
    for (auto _ : state) {
        if (!d.renderer->SaveSheetPng(nSheet, strPath))
            state.SkipWithError("PNG not written");
        nSheet = static_cast<int>((static_cast<long long>(nSheet) + kStride) % n);
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One PDF file of 50 records per iteration.
void BM_RenderSamplePdf(benchmark::State& state)
{
    constexpr int kBatch = 50;
    const int n = static_cast<int>(state.range(0));
    SampleData& d = Data(n);
    const CString strPath = CString::FromUtf8(d.folder + "/pages.pdf");
    int nFirst = 0;
    for (auto _ : state) {
        if (d.renderer->SaveSheetsPdf(strPath, nFirst, kBatch) <= 0)
            state.SkipWithError("PDF not written");
        nFirst = static_cast<int>((static_cast<long long>(nFirst) + kStride) % (n - kBatch));
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_RenderSamplePng)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSamplePng)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSamplePdf)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSamplePdf)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);
