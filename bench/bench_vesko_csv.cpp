// Reading a 1,000,000-record delimited text source, and per-record access to it. The same file
// is imported by the sqlite3 program (`sqlite3 :memory: ".import"`), timed in its own CPU
// time, so that BM_LoadCsv can give its CPU time over that import's ("x_sqlite3"). "store/file"
// is the memory the loaded records take over the file's size.
#include "public/VeskoPublic.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

extern char** environ;

namespace {

constexpr int kRecords = 1000000;

// The data file, made once in a temporary folder and removed at exit.
class DataFile {
public:
    explicit DataFile(int nRecords = kRecords)
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vesko-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        m_dir = tmpl;
        m_path = m_dir + "/records.csv";
        m_records = nRecords;
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        if (!f)
            std::abort();
        std::fputs("Id,Name,City,Amount,Note\r\n", f);
        const char* cities[] = {"Oslo", "Rome", "Lima", "\xE5\x8C\x97\xE4\xBA\xAC"};
        for (int i = 0; i < nRecords; ++i)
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
    const std::string& PathUtf8() const { return m_path; }
    int Records() const { return m_records; }
    double Bytes() const { return static_cast<double>(std::filesystem::file_size(m_path)); }

private:
    std::string m_dir, m_path;
    int m_records = 0;
};

const DataFile& Data()
{
    static DataFile file;
    return file;
}

const DataFile& DataOf(int nRecords)
{
    if (nRecords == kRecords)
        return Data();
    static DataFile small(1000), middle(100000);
    return nRecords == 1000 ? small : middle;
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Heap memory in use, in bytes.
double HeapBytes()
{
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

double g_sqliteCpu = 0;  // CPU seconds of one sqlite3 import of Data()

// One import by the sqlite3 program: its user and system CPU seconds, or -1.
double SqliteImportCpu(const std::string& csv)
{
    const std::string import = ".import --csv " + csv + " records";
    const char* argv[] = {"sqlite3", ":memory:", import.c_str(), "SELECT count(*) FROM records", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    rusage use{};
    if (::wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           (use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
}

void BM_Sqlite3Import(benchmark::State& state)
{
    const std::string csv = Data().PathUtf8();
    double total = 0;
    for (auto _ : state) {
        const double cpu = SqliteImportCpu(csv);
        if (cpu < 0) {
            state.SkipWithError("the sqlite3 program is not there or failed");
            return;
        }
        state.SetIterationTime(cpu);
        total += cpu;
    }
    g_sqliteCpu = total / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRecords);
}
// Its CPU time stands for the time: the program runs in another process.
BENCHMARK(BM_Sqlite3Import)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

void BM_LoadCsv(benchmark::State& state)
{
    const DataFile& data = DataOf(static_cast<int>(state.range(0)));
    const CString path = data.Path();
    double cpu = 0, store = 0;
    for (auto _ : state) {
        const double before = HeapBytes();
        const double start = ProcessCpuSeconds();
        CLNVDPSource s;
        if (!s.SetConnectString(path) || !s.Connect(true) || !s.GetAllData() || s.GetRecordCount() != data.Records()) {
            state.SkipWithError(s.GetLastError().ToUtf8().c_str());
            break;
        }
        cpu += ProcessCpuSeconds() - start;
        store = std::max(store, HeapBytes() - before);
        benchmark::DoNotOptimize(s.GetRecordCount());
    }
    state.SetItemsProcessed(state.iterations() * data.Records());
    state.counters["store/file"] = store / data.Bytes();
    if (g_sqliteCpu > 0 && state.range(0) == kRecords) {
        const double ratio = cpu / static_cast<double>(state.iterations()) / g_sqliteCpu;
        state.counters["x_sqlite3"] = ratio;
        std::printf("BM_LoadCsv: %.2f times the CPU time of sqlite3 .import (%.0f ms)\n", ratio, g_sqliteCpu * 1000);
    }
}
BENCHMARK(BM_LoadCsv)->Arg(kRecords)->Arg(100000)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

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
