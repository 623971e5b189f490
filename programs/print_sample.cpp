// Prints a template for every record of its data source through the print view to a CUPS
// queue of the private server (scripts/cups-test.sh), waits for the job's own state to reach
// its end (for as long as the job makes progress), copies the whole file the queue wrote to a
// PDF file and reads its page count back. A job that fails ends with the reason.
//
//   print_sample [TEMPLATE] [OUTPUT_PDF] [--queue NAME]
//
// Without arguments it prints the bundled sample (examples/sample.kbt) to the queue qv-pdf and
// writes build/release/out/sample.pdf. The queue's output file is read from $QV_CUPS_DIR.
#include "templatefile.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "pdfdocument.h"
#include "print.h"
#include "pxprintprogress.h"
#include "pxtabpageview.h"
#include "public/vdpsource.h"

#include <cups/cups.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

// What the server says of a job: its state (0 when it cannot be asked), the count of pages
// done and why it stands where it stands.
struct PsJobState {
    int nState = 0;
    int nPagesDone = 0;
    std::string strReasons;
    std::string strMessage;
};

PsJobState PsGetJobState(int nJobId)
{
    PsJobState st;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string strUri = "ipp://localhost/jobs/" + std::to_string(nJobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, strUri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kWanted[] = {"job-state", "job-state-reasons", "job-state-message",
                                          "job-impressions-completed"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return st;
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        st.nState = ippGetInteger(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-impressions-completed", IPP_TAG_INTEGER))
        st.nPagesDone = ippGetInteger(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i)
            st.strReasons += (i ? ", " : "") + std::string(ippGetString(a, i, nullptr));
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-state-message", IPP_TAG_TEXT))
        st.strMessage = ippGetString(a, 0, nullptr);
    ippDelete(response);
    return st;
}

// Waits for the job to end: as long as its state, its pages done or the queue's output file
// change, however long that takes; a job that stands still for the stall limit fails.
bool PsWaitForJob(int nJobId, const QString& spoolOut, std::string& strError)
{
    constexpr qint64 kStallMs = 300000;
    QElapsedTimer still;
    still.start();
    PsJobState last;
    qint64 nLastSize = -1;
    for (;;) {
        const PsJobState st = PsGetJobState(nJobId);
        const qint64 nSize = QFileInfo(spoolOut).size();
        if (st.nState != last.nState || st.nPagesDone != last.nPagesDone || nSize != nLastSize)
            still.restart();
        last = st;
        nLastSize = nSize;
        const std::string strWhy = st.strMessage.empty() ? st.strReasons : st.strMessage + " (" + st.strReasons + ")";
        switch (st.nState) {
        case IPP_JSTATE_COMPLETED:
            return true;
        case IPP_JSTATE_CANCELED:
            strError = "the job " + std::to_string(nJobId) + " was cancelled: " + strWhy;
            return false;
        case IPP_JSTATE_ABORTED:
            strError = "the job " + std::to_string(nJobId) + " was aborted: " + strWhy;
            return false;
        case 0:
            strError = "the print server does not answer for the job " + std::to_string(nJobId) + ": " +
                       cupsLastErrorString();
            if (still.elapsed() > kStallMs)
                return false;
            break;
        default:
            if (still.elapsed() > kStallMs) {
                strError = "the job " + std::to_string(nJobId) + " made no progress for " +
                           std::to_string(kStallMs / 1000) + " s: " + strWhy;
                return false;
            }
            break;
        }
        QThread::msleep(200);
    }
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
    CString strReadError;
    if (!LoadTemplateFile(tmpl, PsS(strTemplate), strReadError))
        return PsFail("cannot read the template " + strReadError.ToUtf8());
    // The pages as the processor prints them, whatever mode the file was saved in.
    tmpl.SetRunMode(1);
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
            return PsFail("no job of the template " + strTemplate + " was started");
        const int nFailedBefore = AfxGetFailedPrintJobCount();
        view.OnFilePrintDirect();
        AfxSetPrintJobConfigure(nullptr);
        if (AfxGetFailedPrintJobCount() != nFailedBefore) {
            const std::string strWhy = AfxGetLastPrintJobError().ToUtf8();
            return PsFail("the job on " + strQueue + " failed" + (strWhy.empty() ? std::string() : ": " + strWhy));
        }
    }

    const int nJobId = AfxGetLastPrintJobId();
    if (nJobId <= 0)
        return PsFail("no job reached the queue " + strQueue);
    std::string strJobError;
    if (!PsWaitForJob(nJobId, spoolOut, strJobError))
        return PsFail(strJobError);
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
