// Reading a 1,000,000-record delimited text source, and per-record access to it. The same file
// is imported by the sqlite3 program (`sqlite3 :memory: ".import"`), timed in its own CPU
// time, so that BM_LoadCsv can give its CPU time over that import's ("x_sqlite3"). "store/file"
// is the memory the loaded records take over the file's size.
// BM_LoadLargeCsvPeak loads a large file (UTF-8, and UTF-16 spooled as UTF-8) in a child process
// and gives its peak resident memory over the file's size and over the index of its records.
#include "bench_memory.h"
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
#include <vector>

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

// A large data file of about QV_BENCH_CSV_MB megabytes (200 unless set), UTF-8 or UTF-16LE with a
// byte-order mark, made in a temporary folder and removed after the run.
class LargeFile {
public:
    LargeFile(bool utf16)
    {
        const char* env = std::getenv("QV_BENCH_CSV_MB");
        const double mb = env && std::atof(env) > 0 ? std::atof(env) : 200;
        const auto target = static_cast<std::uint64_t>(mb * 1024 * 1024);
        std::string tmpl = (std::filesystem::temp_directory_path() / "vesko-large-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        m_dir = tmpl;
        m_path = m_dir + (utf16 ? "/records16.csv" : "/records.csv");
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        if (!f)
            std::abort();
        const char* cities[] = {"Oslo", "Rome", "Lima", "\xE5\x8C\x97\xE4\xBA\xAC"};
        std::string chunk = utf16 ? std::string("\xFF\xFE") : std::string();
        std::uint64_t written = 0;
        char line[160];
        auto put = [&](const char* text) {
            if (!utf16) {
                chunk += text;
                return;
            }
            // UTF-8 of the plane below U+10000 to UTF-16LE.
            for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
                unsigned c = *p++;
                if (c >= 0xE0) {
                    c = (c & 0x0F) << 12 | (p[0] & 0x3F) << 6 | (p[1] & 0x3F);
                    p += 2;
                } else if (c >= 0xC0) {
                    c = (c & 0x1F) << 6 | (p[0] & 0x3F);
                    p += 1;
                }
                chunk += static_cast<char>(c & 0xFF);
                chunk += static_cast<char>(c >> 8);
            }
        };
        put("Id,Name,City,Amount,Note\r\n");
        for (int i = 0; written + chunk.size() < target; ++i) {
            std::snprintf(line, sizeof line, "%d,Name %d,%s,%d.%02d,\"note, with comma %d\"\r\n", i + 1, i,
                          cities[i % 4], i % 5000, i % 100, i % 7);
            put(line);
            ++m_records;
            if (chunk.size() >= (1u << 20)) {
                written += std::fwrite(chunk.data(), 1, chunk.size(), f);
                chunk.clear();
            }
        }
        written += std::fwrite(chunk.data(), 1, chunk.size(), f);
        if (std::fclose(f) != 0 || written == 0)
            std::abort();
    }
    ~LargeFile()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::string& Path() const { return m_path; }
    long Records() const { return m_records; }
    double Megabytes() const { return static_cast<double>(std::filesystem::file_size(m_path)) / (1024.0 * 1024.0); }

private:
    std::string m_dir, m_path;
    long m_records = 0;
};

// What a child process that loaded the file measured, in MB.
struct LoadPeak {
    bool ok = false;
    long records = 0;
    double startMB = 0, peakMB = 0, afterMB = 0;
};

LoadPeak LoadInChild(const std::string& path)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        BenchResetPeak();
        LoadPeak r;
        r.startMB = BenchStatusMegabytes("VmRSS:");
        {
            CLNVDPSource s;
            r.ok = s.SetConnectString(CString::FromUtf8(path)) && s.Connect(true) && s.GetAllData();
            r.records = s.GetRecordCount();
            r.peakMB = BenchStatusMegabytes("VmHWM:");
            r.afterMB = BenchStatusMegabytes("VmRSS:");
            if (!r.ok)
                std::fprintf(stderr, "%s\n", s.GetLastError().ToUtf8().c_str());
        }
        const ssize_t n = ::write(fds[1], &r, sizeof r);
        ::_exit(n == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    ::close(fds[1]);
    LoadPeak r;
    if (pid < 0 || ::read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r))
        r = LoadPeak();
    ::close(fds[0]);
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    return r;
}

// The reference is the file's size and the index the loaded source keeps of it: one 8-byte
// start per record. The peak should stay near the index plus a block of the file.
void BM_LoadLargeCsvPeak(benchmark::State& state)
{
    const bool utf16 = state.range(0) == 1;
    static bool told = false;
    if (!told) {
        told = true;
        std::printf("BM_LoadLargeCsvPeak: QV_BENCH_CSV_MB=2200 (and TMPDIR on a disk with room for the file and "
                    "its spool) loads a 2 GB file\n");
    }
    const LargeFile file(utf16);
    LoadPeak r;
    for (auto _ : state) {
        r = LoadInChild(file.Path());
        if (!r.ok || r.records != file.Records()) {
            state.SkipWithError("the large file did not load");
            return;
        }
    }
    const double indexMB = static_cast<double>(file.Records()) * 8 / (1024.0 * 1024.0);
    const double peakMB = r.peakMB - r.startMB;
    state.counters["file_MB"] = file.Megabytes();
    state.counters["index_MB"] = indexMB;
    state.counters["peak_MB"] = peakMB;
    state.counters["after_MB"] = r.afterMB - r.startMB;
    state.counters["peak/file"] = peakMB / file.Megabytes();
    state.counters["peak/index"] = peakMB / indexMB;
    std::printf("BM_LoadLargeCsvPeak %s: %.0f MB file of %ld records, index %.0f MB: peak %.0f MB "
                "(%.3f of the file, %.2f of the index), %.0f MB after\n",
                utf16 ? "UTF-16" : "UTF-8", file.Megabytes(), file.Records(), indexMB, peakMB,
                peakMB / file.Megabytes(), peakMB / indexMB, r.afterMB - r.startMB);
}
BENCHMARK(BM_LoadLargeCsvPeak)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
