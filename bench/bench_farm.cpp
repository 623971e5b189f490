// Printing beyond one machine: 30,000 records handed in equal ranges as print requests to one,
// two and three processor programs, each with its print server on a port of its own, all
// printing to one CUPS class of three PDF file queues on a private CUPS server (1,000 records a
// job). Time from the first request to the last file archived with no job left in the class.
// Counters: records/s, and the ratio against the run with one processor beside it (above 1
// when more processors help on this machine).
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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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
        const auto start = std::chrono::steady_clock::now();
        for (Processor& p : farm)
            [[maybe_unused]] const int n = std::system((std::string("python3 '" QV_SOURCE_DIR "/tests/net/print_client.py' request ") +
                         std::to_string(p.nPort) + " '" + p.tmpl + "' '" + p.in + "/range.csv' '" + p.in +
                         "/Archive' '" + p.in + "/Error' 1 " + std::to_string(kBatch) + " 1")
                            .c_str());
        const bool bDone = WaitFor(
            [&] {
                for (Processor& p : farm)
                    if (!fs::exists(p.in + "/Archive") || fs::is_empty(p.in + "/Archive"))
                        return false;
                return Shell("lpstat -h \"$CUPS_SERVER\" -o qv-farm 2>/dev/null").empty();
            },
            1800);
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!bDone)
            state.SkipWithError("the records were not all printed");
        state.SetIterationTime(dSeconds);
        const double dRate = kRecords / dSeconds;
        if (nProcessors == 1)
            g_dOneProcessor = dRate;
        state.counters["records/s"] = dRate;
        state.counters["ratio"] = g_dOneProcessor > 0 ? dRate / g_dOneProcessor : 0;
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
