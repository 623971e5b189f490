#pragma once
// Memory figures of the benchmark process, and the Qt application a benchmark draws with.
#include <QApplication>

#include <fstream>
#include <string>

// A line of /proc/self/status in MB: VmHWM (peak resident) or VmRSS (resident now).
inline double BenchStatusMegabytes(const char* pszKey)
{
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == pszKey) {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        in.ignore(4096, '\n');
    }
    return 0;
}

// The peak resident size starts again from the resident size now.
inline void BenchResetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
}

// One application for the process, on the offscreen platform unless another is set.
inline void BenchEnsureApplication()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}
