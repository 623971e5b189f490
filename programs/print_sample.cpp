// Prints a template for every record of its data source through the print view to a CUPS
// queue of the private server (scripts/cups-test.sh), copies what the queue wrote to a PDF
// file and reads its page count back.
//
//   print_sample [TEMPLATE] [OUTPUT_PDF] [--queue NAME]
//
// Without arguments it prints the bundled sample (examples/sample.kbt) to the queue qv-pdf and
// writes build/release/out/sample.pdf. The queue's output file is read from $QV_CUPS_DIR.
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "pdfdocument.h"
#include "print.h"
#include "pxprintprogress.h"
#include "pxtabpageview.h"
#include "public/vdpsource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifndef QV_SOURCE_DIR
#define QV_SOURCE_DIR "."
#endif

namespace {

CString PsS(const std::string& s) { return CString::FromUtf8(s); }

int PsFail(const std::string& message)
{
    std::fprintf(stderr, "print_sample: %s\n", message.c_str());
    return 1;
}

CString g_psQueue;
void PsConfigureJob(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(g_psQueue);
}

// The queue has no job left (done, cancelled or never sent).
bool PsQueueIdle(const QString& queue)
{
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    if (!p.waitForFinished(30000))
        return false;
    return p.exitCode() == 0 && p.readAllStandardOutput().trimmed().isEmpty();
}

// The path relative to the project folder when it lies inside it.
std::string PsShown(const std::string& strPath)
{
    std::error_code ec;
    const auto abs = std::filesystem::weakly_canonical(std::filesystem::absolute(strPath), ec);
    const auto root = std::filesystem::weakly_canonical(std::filesystem::path(QV_SOURCE_DIR), ec);
    const auto rel = abs.lexically_relative(root);
    if (!rel.empty() && rel.native().rfind("..", 0) != 0)
        return rel.string();
    return abs.string();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string strSource = QV_SOURCE_DIR;
    std::string strTemplate = strSource + "/examples/sample.kbt";
    std::string strOut = strSource + "/build/release/out/sample.pdf";
    std::string strQueue = "qv-pdf";
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--queue" && i + 1 < argc)
            strQueue = argv[++i];
        else if (a == "--help" || a == "-h") {
            std::printf("usage: print_sample [TEMPLATE] [OUTPUT_PDF] [--queue NAME]\n");
            return 0;
        } else
            positional.push_back(a);
    }
    if (positional.size() > 2)
        return PsFail("too many arguments (see --help)");
    if (!positional.empty())
        strTemplate = positional[0];
    if (positional.size() > 1)
        strOut = positional[1];
    const QString cupsDir = qEnvironmentVariable("QV_CUPS_DIR");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || cupsDir.isEmpty())
        return PsFail("no private CUPS server: CUPS_SERVER and QV_CUPS_DIR are not set (scripts/cups-test.sh start)");

    // The program's print dialog and progress window (none shows in batch runs).
    PXInstallPrintWindows();
    CExtTabModelManager tmpl;
    if (!tmpl.LoadFromFile(PsS(strTemplate)))
        return PsFail("cannot read the template " + tmpl.GetFileError().ToUtf8());
    if (tmpl.GetPageCount() == 0)
        return PsFail("the template " + strTemplate + " has no page");
    if (!tmpl.IsMainSourceOpen())
        return PsFail("the data source of the template " + strTemplate + " is not open");
    if (tmpl.GetRecordCount() <= 0)
        return PsFail("the data source of the template " + strTemplate + " has no records");
    // Every record of the source, as the page images have them.
    tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectAllRecords;

    const QString queue = QString::fromStdString(strQueue);
    const QString spoolOut = cupsDir + QStringLiteral("/out/") + queue + QStringLiteral(".out");
    QFile::remove(spoolOut);

    {
        CPXTabPageView view;
        view.SetTemplateModel(&tmpl);
        view.SetPageModel(tmpl.GetTemplatePage(0));
        view.PrintJobName = PsS(strTemplate);
        g_psQueue = PsS(strQueue);
        AfxSetPrintJobConfigure(&PsConfigureJob);
        if (!view.PreparePrintState(1))
            return PsFail("the template " + strTemplate + " selects no records");
        view.OnFilePrintDirect();
        AfxSetPrintJobConfigure(nullptr);
    }

    QElapsedTimer timer;
    timer.start();
    while (!PsQueueIdle(queue) && timer.elapsed() < 120000)
        QThread::msleep(100);
    if (!QFileInfo(spoolOut).isFile() || QFileInfo(spoolOut).size() == 0)
        return PsFail("the queue " + strQueue + " wrote nothing to " + spoolOut.toStdString());
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(strOut).parent_path(), ec);
    QFile::remove(QString::fromStdString(strOut));
    if (!QFile::copy(spoolOut, QString::fromStdString(strOut)))
        return PsFail("cannot write " + strOut);
    CPdfDocument pdf;
    if (!pdf.Open(PsS(strOut)))
        return PsFail("the queue's output " + strOut + " is not a readable PDF");
    std::string strShownQueue = strQueue;
    for (char& c : strShownQueue)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::printf("Printed %d pages of %s on %s: %s\n", pdf.GetPageCount(), PsShown(strTemplate).c_str(),
                strShownQueue.c_str(), PsShown(strOut).c_str());
    return 0;
}
