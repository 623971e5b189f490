// The cost of one small template script per record, as every evaluation makes it (a new host,
// the text evaluated): in the engine process that holds the limits, beside the same engine made
// in this process as the reference. "ratio" is the engine process's time over the reference's.
#include "scriptengine.h"
#include "scripthost.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_scripts";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

const char16_t* const kScripts[] = {
    u"'N' + (12 * 3) + ' of ' + 'record'.toUpperCase()",
    u"[1, 2, 3].map(function (x) { return x * 2; }).join('-')",
};

void BM_SmallScriptPerRecord(benchmark::State& state)
{
    EnsureApplication();
    constexpr int kRecords = 200;
    double dProcess = 0, dReference = 0;
    for (auto _ : state) {
        for (const char16_t* script : kScripts) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kRecords; ++i)
                benchmark::DoNotOptimize(RunScriptText(u"JScript", script, false));
            const auto t1 = std::chrono::steady_clock::now();
            for (int i = 0; i < kRecords; ++i) {
                CScriptErrorInfo err;
                auto engine = CreateInProcessJScriptEngine(
                    CScriptLimits{CScriptHost::GetTimeLimit(), CScriptHost::GetMemoryLimit()}, err);
                CScriptVariant value;
                CString text;
                if (engine && engine->Eval(script, value, err))
                    value.ChangeToText(text);
                benchmark::DoNotOptimize(text);
            }
            const auto t2 = std::chrono::steady_clock::now();
            dProcess += std::chrono::duration<double>(t1 - t0).count();
            dReference += std::chrono::duration<double>(t2 - t1).count();
        }
    }
    const double n = double(state.iterations()) * kRecords * std::size(kScripts);
    state.counters["us_per_record"] = dProcess / n * 1e6;
    state.counters["reference_us_per_record"] = dReference / n * 1e6;
    state.counters["ratio"] = dProcess / dReference;
}

}  // namespace

BENCHMARK(BM_SmallScriptPerRecord)->Unit(benchmark::kMillisecond)->Iterations(3);
