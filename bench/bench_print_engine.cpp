// The bundled sample printed through the print view to the private CUPS server's PDF queue, one
// page per record, over generated data of 1,000, 10,000 and 100,000 records: records per second,
// the process's peak memory during the job (peak_MB) and what the job adds to the memory the
// loaded data holds (job_MB), which must stay flat as the job grows (pages stream to the
// spooler). Needs CUPS_SERVER and QV_CUPS_DIR (scripts/cups-test.sh start); skips without them.
#include "barcode/pxbarcodeshapeex.h"
#include "bench_canvas_page.h"
#include "bench_memory.h"
#include "bench_tempfolder.h"
#include "figures/forectshape.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "print.h"
#include "pxtabpageview.h"
#include "table/fotableshape.h"
#include "vdp/pxvdpsupport.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// The sample template over n generated records, made once per size.
CExtTabModelManager* PeTemplate(int nRecords)
{
    static auto& cache = *new std::map<int, std::unique_ptr<CExtTabModelManager>>;
    auto& slot = cache[nRecords];
    if (slot)
        return slot.get();
    // The sample's shape classes, which a program of plain archives would not link otherwise.
    FORegisterFigureShapes();
    FORegisterBarcodeShapes();
    FORegisterTableShapes();
    FORegisterVdpShapes();
    const std::string folder = BenchTempFolder("bench-print-engine");
    const std::string csv = folder + "/records-" + std::to_string(nRecords) + ".csv";
    {
        std::ofstream out(csv, std::ios::binary);
        out << "Name,Order,Amount,City,Country\n";
        for (int i = 0; i < nRecords; ++i)
            out << "Customer " << i << ",B-" << (100000 + i) << ',' << (i % 997) << '.' << (i % 100) << ",City "
                << (i % 311) << ",Country " << (i % 53) << '\n';
    }
    slot = std::make_unique<CExtTabModelManager>();
    if (!slot->LoadFromFile(CString::FromUtf8(BenchSampleTemplatePath()))) {
        std::fprintf(stderr, "cannot read the sample %s\n", slot->GetFileError().ToUtf8().c_str());
        std::abort();
    }
    if (slot->GetSourceManager().AddNewVDPConnect(CString::FromUtf8(csv)) != 1) {
        std::fprintf(stderr, "cannot connect %s: %s\n", csv.c_str(),
                     slot->GetSourceManager().GetLastError().ToUtf8().c_str());
        std::abort();
    }
    slot->GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    return slot.get();
}

void PeUsePdfQueue(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(u"qv-pdf");
}

bool PeQueueIdle()
{
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")});
    return p.waitForFinished(30000) && p.readAllStandardOutput().trimmed().isEmpty();
}

// The job has reached the spooler whole once the print loop returns; what the queue's filters
// do with it afterwards is not the print engine's work: the job is purged.
void PePurgeQueue()
{
    QProcess p;
    p.start(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("-x"), QStringLiteral("qv-pdf")});
    p.waitForFinished(30000);
    while (!PeQueueIdle())
        QThread::msleep(100);
}

void BM_PrintSampleToPdfQueue(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("QV_CUPS_DIR")) {
        state.SkipWithError("no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)");
        return;
    }
    BenchEnsureApplication();
    const int n = static_cast<int>(state.range(0));
    CExtTabModelManager* pTemplate = PeTemplate(n);
    const QString spoolOut = qEnvironmentVariable("QV_CUPS_DIR") + QStringLiteral("/out/qv-pdf.out");
    // The data source is resident before the job: the job's own memory is what it adds.
    BenchResetPeak();
    const double dBefore = BenchStatusMegabytes("VmRSS:");
    for (auto _ : state) {
        CPXTabPageView view;
        view.SetTemplateModel(pTemplate);
        view.SetPageModel(pTemplate->GetTemplatePage(0));
        AfxSetPrintJobConfigure(&PeUsePdfQueue);
        if (!view.PreparePrintState(1)) {
            state.SkipWithError("the sample selects no records");
            break;
        }
        view.OnFilePrintDirect();
        AfxSetPrintJobConfigure(nullptr);
        state.PauseTiming();
        PePurgeQueue();
        QFile::remove(spoolOut);
        state.ResumeTiming();
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = BenchStatusMegabytes("VmHWM:");
    state.counters["job_MB"] = BenchStatusMegabytes("VmHWM:") - dBefore;
}

}  // namespace

BENCHMARK(BM_PrintSampleToPdfQueue)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);
