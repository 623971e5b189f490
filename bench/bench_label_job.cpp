// Label jobs through the print view to the private CUPS server's PDF queue: sheets of 2 x 7
// labels on A4, each label two text lines of its record and (in the barcode jobs) a Code 128
// and a QR Code of it.
// - BM_LabelSheetBytes: the PDF bytes one more sheet adds (text labels, then with barcodes),
//   from jobs of 10 and 20 sheets: what the document holds once (fonts, trailer) drops out.
// - BM_LabelJob: 1,000, 10,000 and 100,000 records with barcodes: records per second of the
//   print loop (and per second of the process's processor time in it), records per second
//   until the queue's filter has written the file (records/s_filed), the job's pages as
//   pdfinfo reads them once the queue has completed it, the barcodes zbarimg reads on every
//   tenth page (14 Code 128 a page; zbarimg misses a few of the small QR Codes), the bytes per sheet, and memory: the
//   process's peak (peak_MB), what the loaded records hold (loaded_MB) and what the job adds to
//   them (job_MB, which should stay flat from 1,000 to 100,000 records: pages stream to the
//   spooler).
// - BM_LabelJobSplit: a million records in parts of 100,000 through Split Print, one job a part;
//   "x 10,000" is its filed rate against the 10,000-record job's in the same run (1: flat).
// Needs CUPS_SERVER and QV_CUPS_DIR (scripts/cups-test.sh start); skips without them.
#include "barcode/pxbarcodeshapeex.h"
#include "bench_memory.h"
#include "bench_tempfolder.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "print.h"
#include "property/fopropids.h"
#include "pxtabpageview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kLabelsPerSheet = 14;

// A label template over n generated records, with or without barcodes.
std::unique_ptr<CExtTabModelManager> LjTemplate(int nRecords, bool bBarcodes)
{
    FORegisterBarcodeShapes();
    const std::string folder = BenchTempFolder("bench-label-job");
    const std::string csv = folder + "/labels-" + std::to_string(nRecords) + ".csv";
    if (!QFileInfo::exists(QString::fromStdString(csv))) {
        std::ofstream out(csv, std::ios::binary);
        out << "Name,Order,City\n";
        for (int i = 0; i < nRecords; ++i)
            out << "Customer " << i << ",L-" << (100000 + i) << ",City " << (i % 311) << '\n';
    }
    auto tmpl = std::make_unique<CExtTabModelManager>();
    if (tmpl->GetSourceManager().AddNewVDPConnect(CString::FromUtf8(csv)) != 1) {
        std::fprintf(stderr, "cannot connect %s\n", csv.c_str());
        std::abort();
    }
    tmpl->GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    auto* pPage = static_cast<CExtTabModel*>(tmpl->NewPage(u"Label"));
    pPage->SetPageLayoutMode(0);
    pPage->UpdatePageFromPrinter();
    RECT rc{};
    pPage->GetPageMargins(&rc);
    const CRect canvas(rc.left, rc.top, rc.left + (rc.right - rc.left) / 2, rc.top + (rc.bottom - rc.top) / 7);
    pPage->SetCanvasSize(canvas);
    const struct {
        const char16_t* pszCaption;
        int nTop;
    } lines[] = {{u"[Name]", 8}, {u"Order [Order], [City]", 34}};
    for (const auto& line : lines) {
        CFODrawShape* pText =
            pPage->AddNewShape(2, CRect(canvas.left + 8, canvas.top + line.nTop, canvas.left + 200, canvas.top + line.nTop + 24));
        pText->SetCaption(line.pszCaption);
        pText->SetWithLabel(1);
        pText->SetPropInt(P_ID_TEXT_HORZ, 0);
        pText->SetPropString(P_ID_FONT_FACENAME, u"Arial");
    }
    if (bBarcodes) {
        const struct {
            int nSymbologyId;
            const char16_t* pszField;
            CRect rc;
        } codes[] = {{32, u"Order", CRect(8, 62, 208, 132)}, {77, u"Name", CRect(230, 10, 330, 110)}};
        for (const auto& c : codes) {
            ExtTabPendingShape& pending = pPage->GetPending();
            pending.bPending = 1;
            pending.nBindKind = kBindField;
            pending.strBindName = c.pszField;
            CRect r = c.rc;
            r.OffsetRect(canvas.TopLeft());
            auto* pShape = dynamic_cast<CPXBarcodeShapeEx*>(pPage->AddNewShape(CPXBarcodeShapeEx::kTypeId, r));
            pShape->SetSymbologyById(c.nSymbologyId);
            pShape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
        }
    }
    tmpl->SetCurrentPageIndex(0);
    return tmpl;
}

QString LjRun(const QString& prog, const QStringList& args)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(-1);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

void LjUsePdfQueue(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(u"qv-pdf");
}

struct LjResult {
    double dSeconds = 0;      // the print loop
    double dCpuSeconds = 0;   // the process's processor time in it (the loop shares a busy machine)
    double dDoneSeconds = 0;  // until the queue's filter has written the file
    qint64 nBytes = 0;
    int nPages = 0;
    int nSampledPages = 0;  // every tenth page, the first 72 of them
    int nCode128Read = 0;   // the barcodes zbarimg reads on them
    int nQrRead = 0;
};

// zbarimg over every tenth page of the file (at most 72 pages), rendered at 300 dpi.
void LjReadBarcodes(const QString& pdf, int nPages, LjResult& r)
{
    const QString folder = QString::fromStdString(BenchTempFolder("bench-label-job")) + QStringLiteral("/pages");
    for (int nPage = 1; nPage <= nPages && r.nSampledPages < 72; nPage += 10) {
        const QString stem = folder + QStringLiteral("-") + QString::number(nPage);
        const QString page = QString::number(nPage);
        LjRun(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                           QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                           page, QStringLiteral("-l"), page, pdf, stem});
        const QString text = LjRun(QStringLiteral("zbarimg"), {QStringLiteral("-q"), stem + QStringLiteral(".png")});
        r.nCode128Read += static_cast<int>(text.count(QStringLiteral("CODE-128:")));
        r.nQrRead += static_cast<int>(text.count(QStringLiteral("QR-Code:")));
        ++r.nSampledPages;
        QFile::remove(stem + QStringLiteral(".png"));
    }
}

// Prints the template and waits for the queue to finish the job; the queue's file is read and
// removed.
LjResult LjPrint(CExtTabModelManager& tmpl, bool bReadBarcodes = false)
{
    const QString spoolOut = qEnvironmentVariable("QV_CUPS_DIR") + QStringLiteral("/out/qv-pdf.out");
    QFile::remove(spoolOut);
    LjResult r;
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    {
        CPXTabPageView view;
        view.SetTemplateModel(&tmpl);
        view.SetPageModel(tmpl.GetTemplatePage(0));
        AfxSetPrintJobConfigure(&LjUsePdfQueue);
        if (view.PreparePrintState(1))
            view.OnFilePrintDirect();
        AfxSetPrintJobConfigure(nullptr);
    }
    r.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.dCpuSeconds = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    while (!LjRun(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty())
        QThread::msleep(20);
    r.dDoneSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.nBytes = QFileInfo(spoolOut).size();
    const QString info = LjRun(QStringLiteral("pdfinfo"), {spoolOut});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    r.nPages = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (bReadBarcodes)
        LjReadBarcodes(spoolOut, r.nPages, r);
    QFile::remove(spoolOut);
    return r;
}

bool LjHaveServer(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("QV_CUPS_DIR")) {
        state.SkipWithError("no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)");
        return false;
    }
    return true;
}

// Argument: 1 with barcodes, 0 text labels only.
void BM_LabelSheetBytes(benchmark::State& state)
{
    if (!LjHaveServer(state))
        return;
    BenchEnsureApplication();
    const bool bBarcodes = state.range(0) != 0;
    qint64 nBytes[2] = {0, 0};
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            auto tmpl = LjTemplate(kLabelsPerSheet * 10 * (k + 1), bBarcodes);
            nBytes[k] = LjPrint(*tmpl).nBytes;
        }
    }
    state.counters["bytes_per_sheet"] = static_cast<double>(nBytes[1] - nBytes[0]) / 10.0;
    state.counters["bytes_10_sheets"] = static_cast<double>(nBytes[0]);
}
BENCHMARK(BM_LabelSheetBytes)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

std::map<int, double> g_filedRate;  // records/s until filed, by job size

void BM_LabelJob(benchmark::State& state)
{
    if (!LjHaveServer(state))
        return;
    BenchEnsureApplication();
    const int n = static_cast<int>(state.range(0));
    auto tmpl = LjTemplate(n, true);
    // The records are loaded before the job: what the job adds to them is its own.
    BenchResetPeak();
    const double dLoaded = BenchStatusMegabytes("VmRSS:");
    LjResult r;
    for (auto _ : state)
        r = LjPrint(*tmpl, true);
    const int nSheets = (n + kLabelsPerSheet - 1) / kLabelsPerSheet;
    state.counters["records/s"] = static_cast<double>(n) / r.dSeconds;
    state.counters["records/s_filed"] = static_cast<double>(n) / r.dDoneSeconds;
    g_filedRate[n] = static_cast<double>(n) / r.dDoneSeconds;
    const double dSampled = r.nSampledPages > 0 ? r.nSampledPages : 1;
    state.counters["code128_read_per_page"] = r.nCode128Read / dSampled;
    state.counters["qr_read_per_page"] = r.nQrRead / dSampled;
    state.counters["records/cpu_s"] = static_cast<double>(n) / r.dCpuSeconds;
    state.counters["pages"] = r.nPages;
    state.counters["pages_expected"] = nSheets;
    state.counters["bytes_per_sheet"] = static_cast<double>(r.nBytes) / nSheets;
    state.counters["peak_MB"] = BenchStatusMegabytes("VmHWM:");
    state.counters["loaded_MB"] = dLoaded;
    state.counters["job_MB"] = BenchStatusMegabytes("VmHWM:") - dLoaded;
    if (r.nPages != nSheets)
        state.SkipWithError("the queue's file does not hold every sheet");
    else if (r.nCode128Read != kLabelsPerSheet * r.nSampledPages)
        state.SkipWithError("a Code 128 of a sampled page does not read");
}
BENCHMARK(BM_LabelJob)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

// The numbers of the PDF queue's completed jobs.
std::set<int> LjCompletedJobs()
{
    std::set<int> jobs;
    const QStringList lines =
        LjRun(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), QStringLiteral("qv-pdf")})
            .split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("qv-pdf-")))
            jobs.insert(line.mid(7).section(QLatin1Char(' '), 0, 0).toInt());
    return jobs;
}

// A million labels as a user prints so many (one job holds at most 65,535 sheets): Split Print
// in parts of 100,000 records, a job each, the queue filing one part while the next is made.
// Counters as BM_LabelJob's; "jobs" and "pages" are read from the documents the server kept of
// the run's jobs.
void BM_LabelJobSplit(benchmark::State& state)
{
    if (!LjHaveServer(state))
        return;
    BenchEnsureApplication();
    const int n = static_cast<int>(state.range(0));
    const int nPart = static_cast<int>(state.range(1));
    auto tmpl = LjTemplate(n, true);
    BenchResetPeak();
    const double dLoaded = BenchStatusMegabytes("VmRSS:");
    const std::set<int> before = LjCompletedJobs();
    double dLoop = 0, dDone = 0, dCpu = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::clock_t c0 = std::clock();
        {
            CPXTabPageView view;
            view.SetTemplateModel(tmpl.get());
            view.SetPageModel(tmpl->GetTemplatePage(0));
            AfxSetPrintJobConfigure(&LjUsePdfQueue);
            view.SplitPrint(1, n, 0, nPart, CString(), CString(u"part"), 1);
            AfxSetPrintJobConfigure(nullptr);
        }
        dLoop = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        dCpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        while (!LjRun(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty())
            QThread::msleep(20);
        dDone = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    int nJobs = 0, nPages = 0;
    for (const int nJob : LjCompletedJobs()) {
        if (before.count(nJob))
            continue;
        ++nJobs;
        char name[32];
        std::snprintf(name, sizeof name, "/spool/d%05d-001", nJob);
        const QString info = LjRun(QStringLiteral("pdfinfo"), {qEnvironmentVariable("QV_CUPS_DIR") + QString::fromLatin1(name)});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        nPages += m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    const int nParts = (n + nPart - 1) / nPart;
    const int nSheets = n / nPart * ((nPart + kLabelsPerSheet - 1) / kLabelsPerSheet) +
                        (n % nPart + kLabelsPerSheet - 1) / kLabelsPerSheet;
    state.counters["records/s"] = static_cast<double>(n) / dLoop;
    state.counters["records/s_filed"] = static_cast<double>(n) / dDone;
    if (g_filedRate.count(10000))
        state.counters["x 10,000"] = static_cast<double>(n) / dDone / g_filedRate[10000];
    state.counters["records/cpu_s"] = static_cast<double>(n) / dCpu;
    state.counters["jobs"] = nJobs;
    state.counters["pages"] = nPages;
    state.counters["pages_expected"] = nSheets;
    state.counters["peak_MB"] = BenchStatusMegabytes("VmHWM:");
    state.counters["loaded_MB"] = dLoaded;
    state.counters["job_MB"] = BenchStatusMegabytes("VmHWM:") - dLoaded;
    if (nJobs != nParts || nPages != nSheets)
        state.SkipWithError("the kept documents do not hold every part's sheets");
}
BENCHMARK(BM_LabelJobSplit)->Args({1000000, 100000})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
