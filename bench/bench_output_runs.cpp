// The print view's output runs over the bundled sample with generated data of 1,000, 10,000 and
// 1,000,000 records: page images (PNG, 300 dpi) and HTML pages, one record per iteration, in
// records per second (of the wall clock). Records are visited with a large stride; the cost per
// record must not grow with the data, nor the heap in use after the run ("heap MB"). Page images
// run on 1, 2 and 4 cores (the second argument; the process is held to that many): the pages are
// drawn on the calling thread while the writer encodes the records before on the others, the
// clock stopping when every image is written; "x 1 core" is the rate against the one-core run of
// the same size in the same run (the fastest, with repetitions).
#include "barcode/pxbarcodeshapeex.h"
#include "bench_canvas_page.h"
#include "bench_tempfolder.h"
#include "figures/forectshape.h"
#include "imageencode.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "pxtabpageview.h"
#include "shellopen.h"
#include "table/fotableshape.h"
#include "vdp/pxvdpsupport.h"

#include <QApplication>

#include <malloc.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

void OrEnsureApplication()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_output_runs";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
    // The end of a run does not open its folder.
    SetShellOpenHandler([](const CString&, const CString&) { return TRUE; });
}

struct OrRun {
    std::string folder;
    std::unique_ptr<CExtTabModelManager> tmpl;
    std::unique_ptr<CPXTabPageView> view;
};

// The sample over n generated records with a view in data mode, made once per size.
OrRun& OrData(int nRecords)
{
    // Never destroyed: at exit the templates would outlive the globals of the model.
    static auto& cache = *new std::map<int, OrRun>;
    auto it = cache.find(nRecords);
    if (it != cache.end())
        return it->second;
    OrEnsureApplication();
    FORegisterFigureShapes();
    FORegisterBarcodeShapes();
    FORegisterTableShapes();
    FORegisterVdpShapes();
    OrRun& d = cache[nRecords];
    d.folder = BenchTempFolder("bench-output-runs") + "/" + std::to_string(nRecords);
    std::filesystem::create_directories(d.folder);
    const std::string csv = d.folder + "/records.csv";
    {
        std::ofstream out(csv, std::ios::binary);
        out << "Name,Order,Amount,City,Country\n";
        for (int i = 0; i < nRecords; ++i)
            out << "Customer " << i << ",B-" << (100000 + i) << ',' << (i % 997) << '.' << (i % 100) << ",City "
                << (i % 311) << ",Country " << (i % 53) << '\n';
    }
    d.tmpl = std::make_unique<CExtTabModelManager>();
    if (!d.tmpl->LoadFromFile(CString::FromUtf8(BenchSampleTemplatePath()))) {
        std::fprintf(stderr, "bench_output_runs: cannot read the sample: %s\n", d.tmpl->GetFileError().ToUtf8().c_str());
        std::abort();
    }
    if (d.tmpl->GetSourceManager().AddNewVDPConnect(CString::FromUtf8(csv)) != 1) {
        std::fprintf(stderr, "bench_output_runs: cannot connect %s\n", csv.c_str());
        std::abort();
    }
    CPXTemplateProperty& prop = d.tmpl->GetTemplateProperty();
    prop.SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    prop.m_strImageFolder = CString::FromUtf8(d.folder + "/img");
    prop.m_strImageNamePattern = u"page.png";
    prop.m_strImageFormat = u"PNG";
    prop.m_nImageWidth = 300;
    prop.m_nImageHeight = 300;
    prop.m_strWebFolder = CString::FromUtf8(d.folder + "/web");
    prop.m_strWebNamePattern = u"page.htm";
    prop.m_strWebImageFormat = u"PNG";
    d.view = std::make_unique<CPXTabPageView>();
    d.view->SetTemplateModel(d.tmpl.get());
    d.view->SetPageModel(d.tmpl->GetTemplatePage(0));
    d.view->WorkflowSteps[1] = 1;
    d.view->WorkflowSteps[2] = 1;
    if (!d.view->BeginDataOutput() || d.tmpl->CountSelectedRecords() != nRecords) {
        std::fprintf(stderr, "bench_output_runs: %d records selected of %d\n", d.tmpl->CountSelectedRecords(), nRecords);
        std::abort();
    }
    d.view->BeginImageOutput();
    d.view->BeginHtmlOutput();
    return d;
}

constexpr int kOrStride = 7919;  // a prime: every record is reached in turn

// The answer: records per second of the wall clock, until `drain` has every record's output
// written.
template <int (CPXTabPageView::*Export)(int)>
double OrExport(benchmark::State& state, const char* pszWhat, void (*drain)(OrRun&) = nullptr)
{
    const int n = static_cast<int>(state.range(0));
    OrRun& d = OrData(n);
    int nRecord = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        d.view->PrepareOutputRecord(nRecord);
        if (((*d.view).*Export)(nRecord) != 1) {
            state.SkipWithError(pszWhat);
            break;
        }
        nRecord = static_cast<int>((static_cast<long long>(nRecord) + kOrStride) % n);
    }
    if (drain)
        drain(d);
    // The written lists only grow during a run; they are not part of the next size's run.
    d.view->WrittenPageImages.RemoveAll();
    d.view->WrittenHtmlPages.RemoveAll();
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const struct mallinfo2 heap = ::mallinfo2();
    state.counters["heap MB"] = static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return static_cast<double>(state.iterations()) / std::max(seconds, 1e-9);
}

// Every thread of the process (those started later inherit it) held to the first n cores of
// those it was given at start; 0: all of them again. The answer: the cores now allowed.
int OrHoldToCores(int n)
{
    static const cpu_set_t given = [] {
        cpu_set_t s;
        CPU_ZERO(&s);
        sched_getaffinity(0, sizeof s, &s);
        return s;
    }();
    cpu_set_t want;
    CPU_ZERO(&want);
    int nHeld = 0;
    for (int c = 0; c < CPU_SETSIZE && (n <= 0 || nHeld < n); ++c)
        if (CPU_ISSET(c, &given)) {
            CPU_SET(c, &want);
            ++nHeld;
        }
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        sched_setaffinity(static_cast<pid_t>(std::stoi(task.path().filename().string())), sizeof want, &want);
    return nHeld;
}

// The images still being encoded are written before the clock stops: the run ends and begins
// again (the folder is not opened at its end).
void OrFinishImages(OrRun& d)
{
    d.view->EndImageOutput();
    d.view->BeginImageOutput();
}

void BM_PageImagesPng300(benchmark::State& state)
{
    static std::map<long, double> oneCore;  // records/s of the one-core run, by size
    const int nCores = OrHoldToCores(static_cast<int>(state.range(1)));
    GdiSetEncoderThreads(nCores);
    const double rate =
        OrExport<&CPXTabPageView::ExportRecordAsImage>(state, "page image not written", &OrFinishImages);
    state.counters["cores"] = nCores;
    // The fastest one-core run of the size (a repetition slowed by the machine's load would
    // flatter the others).
    if (nCores == 1)
        oneCore[state.range(0)] = std::max(oneCore[state.range(0)], rate);
    if (oneCore.count(state.range(0)))
        state.counters["x 1 core"] = rate / oneCore[state.range(0)];
    GdiSetEncoderThreads(0);
    OrHoldToCores(0);
}
void BM_HtmlPages(benchmark::State& state)
{
    OrExport<&CPXTabPageView::ExportRecordAsHtml>(state, "HTML page not written");
}

}  // namespace

BENCHMARK(BM_PageImagesPng300)->Args({1000, 1})->Args({1000, 2})->Args({1000, 4})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageImagesPng300)->Args({10000, 1})->Args({10000, 4})->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageImagesPng300)->Args({1000000, 1})->Args({1000000, 4})->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlPages)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlPages)->Arg(10000)->Iterations(2000)->Unit(benchmark::kMillisecond);
