// The data centre opened on a 1,000,000-record delimited text source: the time from opening the
// window to its first painted screen of records, a page of scrolling, and the memory the window
// adds to the loaded source (the grid asks for the visible cells only).
#include "vdpdialogs.h"

#include "public/vdpsource.h"
#include "wnd_p.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kRecords = 1000000;

long ResidentKiB()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The source, read once from a file made in a temporary folder (removed at exit).
class BigSource {
public:
    BigSource()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vdp-centre-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        m_dir = tmpl;
        const std::string path = m_dir + "/records.csv";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            std::abort();
        std::fputs("Id,Name,City,Amount,Note\n", f);
        const char* cities[] = {"Oslo", "Rome", "Lima", "Lyon"};
        for (int i = 0; i < kRecords; ++i)
            std::fprintf(f, "%d,Name %d,%s,%d.%02d,note %d\n", i + 1, i, cities[i % 4], i % 5000, i % 100, i % 7);
        std::fclose(f);
        m_nBefore = ResidentKiB();
        if (!m_source.SetConnectString(CString::FromUtf8(path)) || !m_source.Connect(true) || !m_source.GetAllData())
            std::abort();
        m_nLoaded = ResidentKiB();
    }
    ~BigSource()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    CLNVDPSource m_source;
    long m_nBefore = 0, m_nLoaded = 0;

private:
    std::string m_dir;
};

BigSource& Source()
{
    static BigSource s;
    return s;
}

void BM_DataCentreFirstPaint(benchmark::State& state)
{
    ui::EnsureApplication();
    BigSource& big = Source();
    long nGrowth = -1;
    for (auto _ : state) {
        const long nBefore = ResidentKiB();
        CLNVDPDataCenterDlg dlg(nullptr, &big.m_source);
        dlg.resize(1000, 700);
        dlg.show();
        // The first screen of records as it is painted.
        const QImage shot = dlg.m_pGrid->viewport()->grab().toImage();
        benchmark::DoNotOptimize(shot.constBits());
        if (dlg.m_pGrid->GetModel().rowCount() != kRecords) {
            state.SkipWithError("not every record is in the grid");
            break;
        }
        // The first window pays for what stays (fonts, styles); later ones show the window's own.
        if (nGrowth < 0)
            state.counters["first_window_KiB"] = static_cast<double>(ResidentKiB() - nBefore);
        nGrowth = ResidentKiB() - nBefore;
    }
    state.counters["source_MiB"] = static_cast<double>(big.m_nLoaded - big.m_nBefore) / 1024.0;
    state.counters["window_KiB"] = static_cast<double>(nGrowth);
}
BENCHMARK(BM_DataCentreFirstPaint)->Unit(benchmark::kMillisecond);

void BM_DataCentrePageDown(benchmark::State& state)
{
    ui::EnsureApplication();
    CLNVDPDataCenterDlg dlg(nullptr, &Source().m_source);
    dlg.resize(1000, 700);
    dlg.show();
    QCoreApplication::processEvents();
    QScrollBar* pBar = dlg.m_pGrid->verticalScrollBar();
    if (pBar->maximum() <= 0) {
        state.SkipWithError("the grid does not scroll");
        return;
    }
    for (auto _ : state) {
        pBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        if (pBar->value() >= pBar->maximum())
            pBar->setValue(0);
        const QImage shot = dlg.m_pGrid->viewport()->grab().toImage();
        benchmark::DoNotOptimize(shot.constBits());
    }
}
BENCHMARK(BM_DataCentrePageDown)->Unit(benchmark::kMicrosecond);

void BM_DataCentreJumpToEnd(benchmark::State& state)
{
    ui::EnsureApplication();
    CLNVDPDataCenterDlg dlg(nullptr, &Source().m_source);
    dlg.resize(1000, 700);
    dlg.show();
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        dlg.m_pGrid->ShowRecord((n++ % 2) ? 0 : kRecords - 1);
        const QImage shot = dlg.m_pGrid->viewport()->grab().toImage();
        benchmark::DoNotOptimize(shot.constBits());
    }
}
BENCHMARK(BM_DataCentreJumpToEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
