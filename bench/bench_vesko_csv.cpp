// Reading a 1,000,000-record delimited text source, and per-record access to it.
#include "public/VeskoPublic.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kRecords = 1000000;

// The data file, made once in a temporary folder and removed at exit.
class DataFile {
public:
    DataFile()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vesko-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        m_dir = tmpl;
        m_path = m_dir + "/records.csv";
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        if (!f)
            std::abort();
        std::fputs("Id,Name,City,Amount,Note\r\n", f);
        const char* cities[] = {"Oslo", "Rome", "Lima", "\xE5\x8C\x97\xE4\xBA\xAC"};
        for (int i = 0; i < kRecords; ++i)
            std::fprintf(f, "%d,Name %d,%s,%d.%02d,\"note, with comma %d\"\r\n", i + 1, i, cities[i % 4], i % 5000,
                         i % 100, i % 7);
        std::fclose(f);
    }
    ~DataFile()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    CString Path() const { return CString::FromUtf8(m_path); }

private:
    std::string m_dir, m_path;
};

const DataFile& Data()
{
    static DataFile file;
    return file;
}

void BM_LoadCsv(benchmark::State& state)
{
    const CString path = Data().Path();
    for (auto _ : state) {
        CLNVDPSource s;
        if (!s.SetConnectString(path) || !s.Connect(true) || !s.GetAllData() || s.GetRecordCount() != kRecords) {
            state.SkipWithError(s.GetLastError().ToUtf8().c_str());
            break;
        }
        benchmark::DoNotOptimize(s.GetRecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LoadCsv)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LoadCsvFiltered(benchmark::State& state)
{
    const CString path = Data().Path();
    for (auto _ : state) {
        CLNVDPSource s;
        if (!s.SetConnectString(path) || !s.Connect(true) || !s.ChangeSQLWhere(u"City = 'Oslo'") ||
            !s.ChangeSQLOrder(u"Amount DESC") || s.GetRecordCount() != kRecords / 4) {
            state.SkipWithError(s.GetLastError().ToUtf8().c_str());
            break;
        }
    }
}
BENCHMARK(BM_LoadCsvFiltered)->Unit(benchmark::kMillisecond)->Iterations(1);

// One loaded source shared by the access benchmarks.
CLNVDPSource& Loaded()
{
    static std::unique_ptr<CLNVDPSource> s = [] {
        auto src = std::make_unique<CLNVDPSource>();
        if (!src->SetConnectString(Data().Path()) || !src->Connect(true) || !src->GetAllData())
            std::abort();
        return src;
    }();
    return *s;
}

// Every field of one record after another, as printing reads them.
void BM_RecordAccessSequential(benchmark::State& state)
{
    CLNVDPSource& s = Loaded();
    const int fields = s.GetFieldCount();
    int record = 0;
    for (auto _ : state) {
        for (int f = 0; f < fields; ++f)
            benchmark::DoNotOptimize(s.GetItemRecord(record, f));
        record = (record + 1) % kRecords;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordAccessSequential);

// One field of records far apart.
void BM_RecordAccessRandom(benchmark::State& state)
{
    CLNVDPSource& s = Loaded();
    unsigned x = 12345;
    for (auto _ : state) {
        x = x * 1103515245u + 12345u;
        benchmark::DoNotOptimize(s.GetItemRecord(static_cast<int>(x % kRecords), 2));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordAccessRandom);

// A linked query per record (the rows whose key equals a field of the record); the first
// query, which builds the key's index, is made before timing.
void BM_LinkedValuesPerRecord(benchmark::State& state)
{
    static CLNVDPSourceMgr mgr;
    static bool ready = [] {
        CStringArray values;
        return mgr.AddNewVDPConnect(Data().Path()) == 1 &&
               mgr.GetVDPTableRecordDatas(0, u"records", u"Name", u"Id", CString(), CString(), values) == 1;
    }();
    if (!ready) {
        state.SkipWithError("the source could not be read");
        return;
    }
    CStringArray values;
    int record = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mgr.GetVDPTableRecordDatas(record, u"records", u"Name", u"Id", CString(), CString(), values));
        record = (record + 7919) % kRecords;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LinkedValuesPerRecord);

}  // namespace
