// The record preview of a large source and a reprint batch against it. The preview reads only
// the records it shows, so its cost does not follow the source; the batch looks each of its
// lines up in one map of the field's values instead of scanning the records per line.
#include "afxwin.h"
#include "bench_tempfolder.h"
#include "datagrids.h"
#include "manager/extabmodelmanager.h"
#include "public/vdpsourcemgr.h"
#include "reprintrecordsdlg.h"
#include "wnd_p.h"

#include <QCoreApplication>

#include <fstream>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSourceRecords = 1000000;
constexpr int kBatchLines = 100000;

// One template with the source of a million records, made once.
CExtTabModelManager& BenchTemplate()
{
    static CExtTabModelManager* pTemplate = [] {
        const std::string& dir = BenchTempFolder("qv-bench-vdp");
        const std::string path = dir + "/million.csv";
        {
            std::ofstream out(path, std::ios::binary);
            out << "Name,Code,City\n";
            for (int i = 0; i < kSourceRecords; ++i)
                out << "Name" << i << ",K" << i << ",City" << (i % 97) << "\n";
        }
        auto* p = new CExtTabModelManager;
        if (p->GetSourceManager().AddNewVDPConnect(CString::FromUtf8(path)) != 1)
            std::abort();
        return p;
    }();
    return *pTemplate;
}

void BM_ShowRecordsOfAMillion(benchmark::State& state)
{
    ui::EnsureApplication();
    CLNVDPSource* pSource = BenchTemplate().GetMainSource();
    CWnd host;
    host.CreateEx(0, nullptr, u"bench", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0);
    CRecordPreviewGrid grid;
    grid.Create(CRect(0, 0, 800, 600), &host, 1);
    for (auto _ : state) {
        grid.ShowRecords(pSource);
        for (int r = 0; r < grid.GetRowCount(); ++r)
            for (int c = 0; c < grid.GetColumnCount(); ++c)
                benchmark::DoNotOptimize(grid.GetItemText(r, c));
    }
    state.counters["rows"] = grid.GetRowCount();
}
BENCHMARK(BM_ShowRecordsOfAMillion)->Unit(benchmark::kMillisecond);

void BM_ReprintBatchOf100000Lines(benchmark::State& state)
{
    ui::EnsureApplication();
    CExtTabModelManager& tmpl = BenchTemplate();
    const std::string path = BenchTempFolder("qv-bench-vdp") + "/batch.txt";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < kBatchLines; ++i)
            out << "K" << (i * 7) % kSourceRecords << "\r\n";
    }
    int nLines = 0;
    for (auto _ : state) {
        CReprintRecordsDlg dlg(&tmpl);
        dlg.m_nRecordCount = tmpl.GetRecordCount();
        dlg.Create(CReprintRecordsDlg::IDD, nullptr);
        dlg.m_strField = u"Code";
        if (!dlg.StartBatchByContent(CString::FromUtf8(path)))
            std::abort();
        dlg.WaitForBatch();
        nLines = dlg.GetLineCount();
        dlg.DestroyWindow();
    }
    state.counters["lines"] = nLines;
}
BENCHMARK(BM_ReprintBatchOf100000Lines)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
