// The per-record path of a large print job, over generated data of 100,000 and 1,000,000
// records: reading the data, binding every shape of a page to the current record (fields,
// "[name]" texts and named expressions, each through its value format), evaluating named
// expressions, and drawing a record's page into a memory bitmap. Every benchmark reports the
// time per record and the process's peak memory; "rss_growth_kB" is the resident memory
// gained while the timed loop ran, which must not grow with the number of records visited.
#include "express/pxexpressdata.h"
#include "forms/foeditboxshape.h"
#include "express/pxexpresskinds.h"
#include "express/pxexpressmanager.h"
#include "gdiobj.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "bench_canvas_page.h"
#include "bench_tempfolder.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "public/vdpsource.h"
#include "shape/fodrawshape.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStride = 7919;  // a prime: the records are visited all over the data

// --- memory

long PeakRssKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long CurrentRssKb()
{
    long nPages = 0, nResident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &nPages, &nResident) != 2)
            nResident = 0;
        std::fclose(f);
    }
    return nResident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Time per record, peak memory and the memory gained in the loop.
void Report(benchmark::State& state, double dRecords, long nRssBefore)
{
    state.counters["per_record"] = benchmark::Counter(dRecords, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_kB"] = static_cast<double>(PeakRssKb());
    state.counters["rss_growth_kB"] = static_cast<double>(CurrentRssKb() - nRssBefore);
    state.SetItemsProcessed(static_cast<int64_t>(dRecords));
}

// --- the data

std::string TempFolder() { return BenchTempFolder("bench-records"); }

CString FieldName(int nField)
{
    CString str;
    str.Format(u"F%02d", nField);
    return str;
}

// A CSV file of n records with the sample's five fields first (Name, Order, Amount, City,
// Country), then F05 ... up to the field count: texts, integers and amounts in turn.
std::string DataFile(int nRecords, int nFields)
{
    const std::string path =
        TempFolder() + "/records-" + std::to_string(nRecords) + "x" + std::to_string(nFields) + ".csv";
    if (std::filesystem::exists(path))
        return path;
    std::ofstream out(path, std::ios::binary);
    out << "Name,Order,Amount,City,Country";
    for (int f = 5; f < nFields; ++f)
        out << ",F" << (f < 10 ? "0" : "") << f;
    out << '\n';
    std::string line;
    for (int i = 0; i < nRecords; ++i) {
        line.clear();
        line += "Customer " + std::to_string(i) + ",B-" + std::to_string(100000 + i) + ',' + std::to_string(i % 997) +
                '.' + std::to_string(10 + i % 90) + ",City " + std::to_string(i % 311) + ",Country " +
                std::to_string(i % 53);
        for (int f = 5; f < nFields; ++f) {
            line += ',';
            switch (f % 3) {
            case 0: line += "Text " + std::to_string(i % (f * 17 + 1)); break;
            case 1: line += std::to_string((i * 31 + f) % 1000000); break;
            default: line += std::to_string(i % 10000) + '.' + std::to_string(10 + f % 90); break;
            }
        }
        line += '\n';
        out << line;
    }
    return path;
}

// --- reading

// Connecting a source and reading all its records.
void BM_ReadCsv(benchmark::State& state)
{
    const int nRecords = static_cast<int>(state.range(0));
    const int nFields = static_cast<int>(state.range(1));
    const CString strPath = CString::FromUtf8(DataFile(nRecords, nFields));
    const long nRss = CurrentRssKb();
    for (auto _ : state) {
        CLNVDPSource s;
        if (!s.SetConnectString(strPath) || !s.Connect(true) || !s.GetAllData() || s.GetRecordCount() != nRecords) {
            state.SkipWithError(s.GetLastError().ToUtf8().c_str());
            break;
        }
    }
    Report(state, static_cast<double>(state.iterations()) * nRecords, nRss);
}
BENCHMARK(BM_ReadCsv)->Args({100000, 5})->Args({100000, 40})->Args({1000000, 5})->Iterations(1)->Unit(benchmark::kMillisecond);

// Every value of every record of a read source, in record order.
void BM_WalkAllRecords(benchmark::State& state)
{
    const int nRecords = static_cast<int>(state.range(0));
    const int nFields = static_cast<int>(state.range(1));
    CLNVDPSource s;
    if (!s.SetConnectString(CString::FromUtf8(DataFile(nRecords, nFields))) || !s.Connect(true) || !s.GetAllData()) {
        state.SkipWithError("the source could not be read");
        return;
    }
    const long nRss = CurrentRssKb();
    for (auto _ : state) {
        for (int r = 0; r < nRecords; ++r)
            for (int f = 0; f < nFields; ++f)
                benchmark::DoNotOptimize(s.GetItemRecord(r, f));
    }
    Report(state, static_cast<double>(state.iterations()) * nRecords, nRss);
}
BENCHMARK(BM_WalkAllRecords)->Args({100000, 5})->Args({1000000, 5})->Iterations(1)->Unit(benchmark::kMillisecond);

// --- a template over the data

// A template whose main source is the data file, with one page built in code: nShapes form
// shapes bound in turn to a field, to a "[name]" text, and to a named expression, each with
// a value format; plus nShapes caption shapes showing "[name]" texts for drawing.
struct BoundTemplate {
    std::unique_ptr<CExtTabModelManager> tmpl;
    CExtTabModel* page = nullptr;
    std::vector<CFODrawShape*> bound;  // not in the page; one reference each
    std::unique_ptr<CRecordPageRenderer> renderer;
};

CFODrawShape* NewBoundShape(int nKind, const CString& strText)
{
    auto* p = new CFOPEFormBaseShape;
    FOPPointList points;
    points.Add(CPoint(10, 10));
    points.Add(CPoint(210, 10));
    points.Add(CPoint(210, 40));
    points.Add(CPoint(10, 40));
    p->CreateFromPoints(points, CString());
    p->SetShapeType(3);
    p->AddRef();
    AddBindingProperties(p);
    p->SetPropInt(P_ID_EXT_BIND_DATA, nKind);
    switch (nKind) {
    case kBindLiteral: p->SetPropString(P_ID_BIND_TEXT, strText); break;
    case kBindField: p->SetPropString(P_ID_BIND_FIELD, strText); break;
    default: p->SetPropString(P_ID_BIND_VARIABLE, strText); break;
    }
    return p;
}

BoundTemplate& Bound(int nRecords, int nFields, int nShapes)
{
    // Never destroyed: at exit the templates would outlive the globals of the model.
    static auto& cache = *new std::map<std::vector<int>, BoundTemplate>;
    BoundTemplate& t = cache[{nRecords, nFields, nShapes}];
    if (t.tmpl)
        return t;
    GdiEnsureApplication();
    t.tmpl = std::make_unique<CExtTabModelManager>();
    if (t.tmpl->GetSourceManager().AddNewVDPConnect(CString::FromUtf8(DataFile(nRecords, nFields))) != 1)
        std::abort();
    CPXExpressManager& express = t.tmpl->GetExpressManager();
    auto* pAmount = new CPXExpressDB;
    pAmount->m_strField = u"Amount";
    pAmount->GetValueFormat().m_strSuffix = u" EUR";
    express.SetExpression(u"Total", pAmount);
    auto* pSerial = new CPXExpressSerial;
    express.SetExpression(u"Number", pSerial);

    t.page = static_cast<CExtTabModel*>(t.tmpl->NewPage(u"Records"));
    t.page->SetCanvasSize(CRect(0, 0, 800, 40 + 24 * nShapes));
    for (int i = 0; i < nShapes; ++i) {
        const CString strField = i % nFields < 5 ? CString(i % 2 ? u"City" : u"Name") : FieldName(i % nFields);
        CFODrawShape* p = nullptr;
        switch (i % 3) {
        case 0:
            p = NewBoundShape(kBindField, strField);
            p->SetPropString(9147, u"Field: ");
            break;
        case 1:
            p = NewBoundShape(kBindLiteral, u"[Name] / [" + strField + u"] / [RECORD_NR]");
            p->SetPropInt(9146, CPXValueFormat::modeUpper);
            break;
        default:
            p = NewBoundShape(kBindVariable, i % 2 ? u"Total" : u"Number");
            p->SetPropString(9148, u" *");
            break;
        }
        t.bound.push_back(p);

        CFODrawShape* pText = t.page->AddNewShape(2, CRect(16, 20 + 24 * i, 780, 40 + 24 * i));
        if (!pText)
            std::abort();
        pText->SetCaption(u"[Name]: [" + strField + u"], [Total] ([RECORD_NR] of [RECORD_COUNT])");
        pText->SetWithLabel(1);
        pText->SetPropString(P_ID_FONT_FACENAME, u"Arial");
        pText->SetPropFloat(P_ID_FONT_POINTSIZE, 10.0f);
    }
    t.renderer = std::make_unique<CRecordPageRenderer>(*t.tmpl);
    if (t.renderer->GetSheetCount() != nRecords)
        std::abort();
    return t;
}

// The record becomes current and every bound shape takes its formatted value.
void BM_BindRecord(benchmark::State& state)
{
    const int nRecords = static_cast<int>(state.range(0));
    const int nFields = static_cast<int>(state.range(1));
    const int nShapes = static_cast<int>(state.range(2));
    BoundTemplate& t = Bound(nRecords, nFields, nShapes);
    const long nRss = CurrentRssKb();
    int nRecord = 0;
    for (auto _ : state) {
        t.renderer->SetSheet(nRecord);
        for (CFODrawShape* p : t.bound)
            benchmark::DoNotOptimize(t.page->GetShapeBoundValue(p));
        nRecord = static_cast<int>((static_cast<long long>(nRecord) + kStride) % nRecords);
    }
    Report(state, static_cast<double>(state.iterations()), nRss);
}
BENCHMARK(BM_BindRecord)
    ->Args({100000, 5, 10})
    ->Args({1000000, 5, 10})
    ->Args({100000, 40, 10})
    ->Args({100000, 40, 60})
    ->Unit(benchmark::kMicrosecond);

// Named expressions and variables resolved for the record: a field expression with its
// format, a serial number, the record counters and a plain field.
void BM_ExpressionsPerRecord(benchmark::State& state)
{
    const int nRecords = static_cast<int>(state.range(0));
    BoundTemplate& t = Bound(nRecords, 5, 10);
    CExtTabModelManager& tmpl = *t.tmpl;
    const CString names[] = {u"Total", u"Number", u"RECORD_NR", u"PAGE_COUNT", u"Country", u"Total.#1"};
    const long nRss = CurrentRssKb();
    int nRecord = 0;
    for (auto _ : state) {
        t.renderer->SetSheet(nRecord);
        for (const CString& strName : names)
            benchmark::DoNotOptimize(tmpl.GetVariableValue(nRecord, strName));
        benchmark::DoNotOptimize(tmpl.ExpandBracketTokens(nRecord, CString(), u"[Name], [City] [Country]: [Total]"));
        nRecord = static_cast<int>((static_cast<long long>(nRecord) + kStride) % nRecords);
    }
    Report(state, static_cast<double>(state.iterations()), nRss);
}
BENCHMARK(BM_ExpressionsPerRecord)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A calculation expression (a formula over fields, run by the script host) per record.
void BM_CalculationPerRecord(benchmark::State& state)
{
    const int nRecords = static_cast<int>(state.range(0));
    BoundTemplate& t = Bound(nRecords, 5, 10);
    CExtTabModelManager& tmpl = *t.tmpl;
    if (!tmpl.GetExpressManager().FindExpression(u"Double")) {
        auto* pCalc = new CPXExpressCalculate;
        pCalc->m_strFormula = u"[Amount] * 2";
        tmpl.GetExpressManager().SetExpression(u"Double", pCalc);
    }
    t.renderer->SetSheet(1);
    if (tmpl.GetVariableValue(1, u"Double").Find(u"Error") >= 0) {
        state.SkipWithError("the calculation did not run");
        return;
    }
    const long nRss = CurrentRssKb();
    int nRecord = 0;
    for (auto _ : state) {
        t.renderer->SetSheet(nRecord);
        benchmark::DoNotOptimize(tmpl.GetVariableValue(nRecord, u"Double"));
        nRecord = static_cast<int>((static_cast<long long>(nRecord) + kStride) % nRecords);
    }
    Report(state, static_cast<double>(state.iterations()), nRss);
}
BENCHMARK(BM_CalculationPerRecord)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A JScript expression over fields per record.
void BM_JScriptPerRecord(benchmark::State& state)
{
    const int nRecords = static_cast<int>(state.range(0));
    BoundTemplate& t = Bound(nRecords, 5, 10);
    CExtTabModelManager& tmpl = *t.tmpl;
    if (!tmpl.GetExpressManager().FindExpression(u"Label")) {
        auto* pScript = new CPXExpressScript;
        pScript->m_strLanguage = u"JScript";
        pScript->m_strCode = u"[Name].toUpperCase() + ' / ' + [City]";
        tmpl.GetExpressManager().SetExpression(u"Label", pScript);
    }
    t.renderer->SetSheet(0);
    if (tmpl.GetVariableValue(0, u"Label").Find(u"CUSTOMER 0 / City 0") != 0) {
        state.SkipWithError("the script did not run");
        return;
    }
    const long nRss = CurrentRssKb();
    int nRecord = 0;
    for (auto _ : state) {
        t.renderer->SetSheet(nRecord);
        benchmark::DoNotOptimize(tmpl.GetVariableValue(nRecord, u"Label"));
        nRecord = static_cast<int>((static_cast<long long>(nRecord) + kStride) % nRecords);
    }
    Report(state, static_cast<double>(state.iterations()), nRss);
}
BENCHMARK(BM_JScriptPerRecord)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The position of each record within its run of equal values of a field (groups of
// state.range(1) records), records visited in print order.
void BM_FieldPositionPerRecord(benchmark::State& state)
{
    const int nRecords = static_cast<int>(state.range(0));
    const int nRun = static_cast<int>(state.range(1));
    struct Grouped {
        std::unique_ptr<CExtTabModelManager> tmpl;
        std::unique_ptr<CRecordPageRenderer> renderer;
    };
    // Never destroyed: at exit the templates would outlive the globals of the model.
    static auto& cache = *new std::map<std::pair<int, int>, Grouped>;
    Grouped& g = cache[{nRecords, nRun}];
    if (!g.tmpl) {
        const std::string path = TempFolder() + "/grouped-" + std::to_string(nRecords) + "-" + std::to_string(nRun) + ".csv";
        {
            std::ofstream out(path, std::ios::binary);
            out << "Name,Group\n";
            for (int i = 0; i < nRecords; ++i)
                out << "Customer " << i << ",G" << (i / nRun) << '\n';
        }
        g.tmpl = std::make_unique<CExtTabModelManager>();
        if (g.tmpl->GetSourceManager().AddNewVDPConnect(CString::FromUtf8(path)) != 1)
            std::abort();
        auto* pPos = new CPXExpressFieldPos;
        pPos->m_strField = u"Group";
        g.tmpl->GetExpressManager().SetExpression(u"Pos", pPos);
        g.tmpl->NewPage(u"Records");
        g.renderer = std::make_unique<CRecordPageRenderer>(*g.tmpl);
    }
    const long nRss = CurrentRssKb();
    int nRecord = 0;
    for (auto _ : state) {
        g.renderer->SetSheet(nRecord);
        benchmark::DoNotOptimize(g.tmpl->GetVariableValue(nRecord, u"Pos"));
        nRecord = nRecord + 1 < nRecords ? nRecord + 1 : 0;
    }
    Report(state, static_cast<double>(state.iterations()), nRss);
}
BENCHMARK(BM_FieldPositionPerRecord)->Args({100000, 10})->Args({100000, 1000})->Args({100000, 10000})->Unit(benchmark::kMicrosecond);

// --- drawing

// The code-built page of a record drawn into a memory bitmap.
void BM_DrawBoundPage(benchmark::State& state)
{
    const int nRecords = static_cast<int>(state.range(0));
    const int nShapes = static_cast<int>(state.range(1));
    BoundTemplate& t = Bound(nRecords, 40, nShapes);
    const long nRss = CurrentRssKb();
    QImage image;
    int nRecord = 0;
    for (auto _ : state) {
        if (!t.renderer->RenderSheet(nRecord, image)) {
            state.SkipWithError("the page was not drawn");
            break;
        }
        nRecord = static_cast<int>((static_cast<long long>(nRecord) + kStride) % nRecords);
    }
    Report(state, static_cast<double>(state.iterations()), nRss);
}
BENCHMARK(BM_DrawBoundPage)->Args({100000, 10})->Args({100000, 40})->Unit(benchmark::kMillisecond);

// The bundled sample template (see bench_render_sample) over the generated records, a
// record's page drawn into a memory bitmap.
void BM_DrawSamplePage(benchmark::State& state)
{
    const int nRecords = static_cast<int>(state.range(0));
    struct Sample {
        std::unique_ptr<CExtTabModelManager> tmpl;
        std::unique_ptr<CRecordPageRenderer> renderer;
    };
    // Never destroyed: at exit the templates would outlive the globals of the model.
    static auto& cache = *new std::map<int, Sample>;
    Sample& s = cache[nRecords];
    if (!s.tmpl) {
        GdiEnsureApplication();
        s.tmpl = std::make_unique<CExtTabModelManager>();
        if (!s.tmpl->LoadFromFile(CString::FromUtf8(BenchSampleTemplatePath())) ||
            s.tmpl->GetSourceManager().AddNewVDPConnect(CString::FromUtf8(DataFile(nRecords, 5))) != 1) {
            state.SkipWithError("the sample template could not be read");
            return;
        }
        s.renderer = std::make_unique<CRecordPageRenderer>(*s.tmpl);
    }
    const long nRss = CurrentRssKb();
    QImage image;
    int nRecord = 0;
    for (auto _ : state) {
        if (!s.renderer->RenderSheet(nRecord, image)) {
            state.SkipWithError("the page was not drawn");
            break;
        }
        nRecord = static_cast<int>((static_cast<long long>(nRecord) + kStride) % nRecords);
    }
    Report(state, static_cast<double>(state.iterations()), nRss);
}
BENCHMARK(BM_DrawSamplePage)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
