// Printing beyond one machine: 30,000 records handed in equal ranges as print requests to one,
// two and three processor programs, each with its print server on a port of its own, all
// printing to one CUPS class of three PDF file queues on a private CUPS server (1,000 records a
// job). Time from the first request to the last file archived with no job left in the class.
// Counters: records/s, and the ratio against the run with one processor beside it (above 1
// when more processors help on this machine). Every record must be printed exactly once: the
// documents CUPS kept of the run's jobs are read back ("wrong" counts records missing, twice
// or unknown, and must be 0). Where the time goes: "processor_cpu_s", the CPU seconds of all
// processors together; "cups_cpu_s", of the CUPS server with its filters and backends; and of
// the wall time of the processors' main threads (which make the pages), the share running
// ("main_running"), ready but waiting for a core ("main_ready": the machine is short of
// cores) and blocked ("main_blocked": waiting for the spooler, the disk or a request).
#include "../tests/support/free_port.h"
#include "../tests/support/child_process.h"
#include "../tests/support/processor_child.h"
#include "../tests/support/sample_template.h"

#include "gdiobj.h"

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 30000;
constexpr int kBatch = 1000;

std::string Shell(const std::string& command)
{
    std::string text;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            text.append(buf, n);
        ::pclose(p);
    }
    return text;
}

template <class Pred>
bool WaitFor(Pred done, int nSeconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The private CUPS server with the class, for the program's run; stopped at its end.
struct Cups {
    std::string folder;
    Cups()
    {
        std::istringstream vars(Shell("'" QV_SOURCE_DIR "/scripts/cups-test.sh' start"));
        for (std::string var; vars >> var;) {
            const std::size_t eq = var.find('=');
            if (eq == std::string::npos)
                continue;
            ::setenv(var.substr(0, eq).c_str(), var.substr(eq + 1).c_str(), 1);
            if (var.rfind("QV_CUPS_DIR=", 0) == 0)
                folder = var.substr(eq + 1);
        }
        if (folder.empty() || std::system(("'" QV_SOURCE_DIR "/scripts/cups-test.sh' class '" + folder + "' qv-farm 3")
                                              .c_str()) != 0) {
            std::fprintf(stderr, "bench_farm: the private CUPS server did not start\n");
            std::abort();
        }
    }
    ~Cups()
    {
        if (!folder.empty()) {
            [[maybe_unused]] const int n =
                std::system(("'" QV_SOURCE_DIR "/scripts/cups-test.sh' stop '" + folder + "'").c_str());
        }
    }
    static Cups& Get()
    {
        static Cups cups;
        return cups;
    }
};

double g_dOneProcessor = 0;  // records/s of the reference run

// The numbers of the class's completed jobs.
std::set<int> CompletedJobs()
{
    std::set<int> jobs;
    std::istringstream lines(Shell("lpstat -h \"$CUPS_SERVER\" -W completed -o qv-farm 2>/dev/null"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("qv-farm-", 0) == 0)
            jobs.insert(std::atoi(line.c_str() + 8));
    return jobs;
}

// How often each record ("Customer <n>") was printed in the jobs, read from the documents the
// CUPS server kept of them.
std::map<int, int> PrintedRecords(const std::string& strCupsFolder, const std::set<int>& jobs)
{
    // The documents' texts, read a few at a time.
    std::vector<std::string> commands;
    for (const int nJob : jobs) {
        char name[32];
        std::snprintf(name, sizeof name, "/spool/d%05d-001", nJob);
        commands.push_back("pdftotext '" + strCupsFolder + name + "' - 2>/dev/null");
    }
    std::vector<std::string> texts(commands.size());
    constexpr std::size_t kAtOnce = 6;
    for (std::size_t first = 0; first < commands.size(); first += kAtOnce) {
        std::vector<std::thread> readers;
        for (std::size_t i = first; i < std::min(commands.size(), first + kAtOnce); ++i)
            readers.emplace_back([&commands, &texts, i] { texts[i] = Shell(commands[i]); });
        for (std::thread& t : readers)
            t.join();
    }
    std::map<int, int> times;
    for (const std::string& text : texts) {
        static const std::string kTag = "Customer ";
        for (std::size_t at = 0; (at = text.find(kTag, at)) != std::string::npos;) {
            at += kTag.size();
            std::size_t end = at;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                ++end;
            if (end > at)
                ++times[std::atoi(text.substr(at, end - at).c_str())];
        }
    }
    return times;
}

// User and system CPU seconds of a process, with those of its children it has waited for.
double CpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double dTicks = 0;
    // Fields 14 to 17 (utime, stime, cutime, cstime), counted from the state (field 3).
    for (int n = 3; n <= 17 && fields >> field; ++n)
        if (n >= 14)
            dTicks += std::atof(field.c_str());
    return dTicks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Nanoseconds a thread ran and waited ready for a core, from the scheduler's figures.
std::pair<double, double> RunAndReadyNs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
    double dRun = 0, dReady = 0;
    in >> dRun >> dReady;
    return {dRun, dReady};
}

pid_t CupsServerPid(const std::string& strCupsFolder)
{
    std::ifstream in(strCupsFolder + "/cupsd.pid");
    pid_t pid = 0;
    in >> pid;
    return pid;
}

void BM_ProcessorsShareAClass(benchmark::State& state)
{
    const int nProcessors = static_cast<int>(state.range(0));
    GdiEnsureApplication();
    Cups& cups = Cups::Get();
    char tmpl[] = "/tmp/bench-farm-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string root = tmpl;
    struct Processor {
        std::string home, in, tmpl;
        int nPort = 0;
        pid_t pid = -1;
    };
    std::vector<Processor> farm(static_cast<std::size_t>(nProcessors));
    for (int k = 0; k < nProcessors; ++k) {
        Processor& p = farm[static_cast<std::size_t>(k)];
        p.home = root + "/p" + std::to_string(k);
        p.in = p.home + "/in";
        fs::create_directories(p.in);
        p.tmpl = p.home + "/tmpl/sample.kbt";
        p.nPort = FreePort();
        if (!SaveSampleWithItsData(QV_SOURCE_DIR, p.tmpl) || p.nPort <= 0) {
            state.SkipWithError("the template could not be copied");
            return;
        }
        WriteProcessorSettings(p.home + "/config", p.nPort, p.home);
        std::ofstream out(p.in + "/range.csv");
        out << "Name,Order,Amount,City,Country\n";
        for (int r = k * kRecords / nProcessors + 1; r <= (k + 1) * kRecords / nProcessors; ++r)
            out << "Customer " << r << ",B-" << (100000 + r) << ',' << (r % 997) << ".50,City " << (r % 311)
                << ",Country " << (r % 53) << '\n';
    }
    for (Processor& p : farm)
        p.pid = StartProgram({QV_PROCESSOR},
                             {"HOME=" + p.home, "XDG_CONFIG_HOME=" + p.home + "/config",
                              "XDG_DATA_HOME=" + p.home + "/data", "XDG_RUNTIME_DIR=" + p.home,
                              "QT_QPA_PLATFORM=offscreen", "LPDEST=qv-farm"},
                             p.home + "/out.txt");
    bool bReady = true;
    for (Processor& p : farm)
        bReady = bReady && p.pid > 0 && WaitFor([&] { return PortAnswers(p.nPort); }, 60);
    for (auto _ : state) {
        if (!bReady) {
            state.SkipWithError("a processor did not start");
            break;
        }
        const std::set<int> before = CompletedJobs();
        const pid_t cupsd = CupsServerPid(cups.folder);
        const double dCupsBefore = CpuSeconds(cupsd);
        std::vector<double> cpuBefore;
        std::vector<std::pair<double, double>> mainBefore;
        for (Processor& p : farm) {
            cpuBefore.push_back(CpuSeconds(p.pid));
            mainBefore.push_back(RunAndReadyNs(p.pid));
        }
        // The requests go out together, one client each, as from independent senders: one after
        // another, the later processors would start a client's start-up late each.
        std::string clients;
        for (Processor& p : farm)
            clients += std::string("python3 '" QV_SOURCE_DIR "/tests/net/print_client.py' request ") +
                       std::to_string(p.nPort) + " '" + p.tmpl + "' '" + p.in + "/range.csv' '" + p.in + "/Archive' '" +
                       p.in + "/Error' 1 " + std::to_string(kBatch) + " 1 & ";
        clients += "wait";
        const auto start = std::chrono::steady_clock::now();
        [[maybe_unused]] const int nClients = std::system(clients.c_str());
        const bool bDone = WaitFor(
            [&] {
                for (Processor& p : farm)
                    if (!fs::exists(p.in + "/Archive") || fs::is_empty(p.in + "/Archive"))
                        return false;
                return Shell("lpstat -h \"$CUPS_SERVER\" -o qv-farm 2>/dev/null").empty();
            },
            1800);
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double dProcessorCpu = 0;
        double dMainRun = 0, dMainReady = 0;
        for (std::size_t k = 0; k < farm.size(); ++k) {
            dProcessorCpu += CpuSeconds(farm[k].pid) - cpuBefore[k];
            const std::pair<double, double> now = RunAndReadyNs(farm[k].pid);
            dMainRun += (now.first - mainBefore[k].first) / 1e9;
            dMainReady += (now.second - mainBefore[k].second) / 1e9;
        }
        const double dMainWall = dSeconds * nProcessors;
        const double dCupsCpu = CpuSeconds(cupsd) - dCupsBefore;
        std::set<int> jobs;
        for (const int nJob : CompletedJobs())
            if (!before.count(nJob))
                jobs.insert(nJob);
        const std::map<int, int> times = PrintedRecords(cups.folder, jobs);
        long nWrong = 0;
        for (int r = 1; r <= kRecords; ++r) {
            const auto it = times.find(r);
            nWrong += it == times.end() ? 1 : std::abs(it->second - 1);
        }
        for (const auto& [nRecord, nTimes] : times)
            nWrong += nRecord < 1 || nRecord > kRecords ? nTimes : 0;
        state.SetIterationTime(dSeconds);
        const double dRate = kRecords / dSeconds;
        if (nProcessors == 1)
            g_dOneProcessor = dRate;
        state.counters["records/s"] = dRate;
        state.counters["ratio"] = g_dOneProcessor > 0 ? dRate / g_dOneProcessor : 0;
        state.counters["wrong"] = static_cast<double>(nWrong);
        state.counters["jobs"] = static_cast<double>(jobs.size());
        state.counters["processor_cpu_s"] = dProcessorCpu;
        state.counters["main_running"] = dMainRun / dMainWall;
        state.counters["main_ready"] = dMainReady / dMainWall;
        state.counters["main_blocked"] = std::max(0.0, 1 - (dMainRun + dMainReady) / dMainWall);
        state.counters["cups_cpu_s"] = dCupsCpu;
        if (!bDone)
            state.SkipWithError("the records were not all printed");
        else if (nWrong != 0)
            state.SkipWithError("a record was not printed exactly once");
    }
    for (Processor& p : farm)
        if (p.pid > 0) {
            ::kill(p.pid, SIGTERM);
            WaitProgram(p.pid, 20000);
        }
    (void)cups;
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace

// One processor first: the reference of the ratio.
BENCHMARK(BM_ProcessorsShareAClass)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
