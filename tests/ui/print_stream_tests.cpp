// Jobs streamed to the private CUPS server page by page: growth of the spool while a long job
// runs, cancelling, DSC PostScript with trays and pass-through code, PDF, duplex on the job and
// the pass-through escape's support per queue.
#include "afxwin.h"
#include "spooler.h"
#include "ui_test_util.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <map>

namespace {

// Prints real jobs through CCupsJobDC and judges them from outside: by the server's job
// attributes, the files in its spool folder and the output file of each queue. QV_CUPS_DIR names
// the folder that holds the spool and the output, and the job tests are skipped without it or
// CUPS_SERVER. A job goes through CreateForQueue, StartDoc, a StartPage and EndPage pair for each
// page, and EndDoc or AbortDoc; its end is then awaited before the output is read. All tests of
// the fixture hold one lock file, because they share queues and output files.
QString StreamCupsDir() { return qEnvironmentVariable("QV_CUPS_DIR"); }

// Waits at most a minute and returns standard output alone. A program that cannot start gives an
// empty string, which the callers see as a missing page count or text.
QString StreamRun(const QString& prog, const QStringList& args)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The job's state, sides and media as the server reports them.
struct StreamJobInfo {
    // Stays 0 when the server gives no answer; no IPP job state has that value.
    int state = 0;
    QString sides;
    QString media;
};

StreamJobInfo StreamJobAttributes(int nJob)
{
    StreamJobInfo info;
    ipp_t* req = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(nJob);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    // cupsDoRequest frees the request itself, so only the response is deleted below.
    ipp_t* resp = cupsDoRequest(CUPS_HTTP_DEFAULT, req, "/");
    if (!resp)
        return info;
    if (ipp_attribute_t* a = ippFindAttribute(resp, "job-state", IPP_TAG_ENUM))
        info.state = ippGetInteger(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(resp, "sides", IPP_TAG_KEYWORD))
        info.sides = QString::fromUtf8(ippGetString(a, 0, nullptr));
    // The zero tag accepts any value type, as IPP allows media to be a keyword or a name.
    if (ipp_attribute_t* a = ippFindAttribute(resp, "media", IPP_TAG_ZERO))
        info.media = QString::fromUtf8(ippGetString(a, 0, nullptr));
    ippDelete(resp);
    return info;
}

// Waits until the job has ended (completed, cancelled or aborted).
int StreamWaitForJob(int nJob)
{
    QElapsedTimer t;
    t.start();
    int state = 0;
    while (t.elapsed() < 60000) {
        state = StreamJobAttributes(nJob).state;
        // The IPP states are ordered so that cancelled, aborted and completed come last;
        // everything below is pending, held, processing or stopped.
        if (state >= IPP_JSTATE_CANCELED)
            break;
        PumpEvents(50);
    }
    // After a minute without an end this is the last state seen, so callers have to compare it
    // with the one they expect.
    return state;
}

// One file per queue, whatever the job, which is why tests remove it before they print.
QString StreamOutput(const QString& queue) { return StreamCupsDir() + QStringLiteral("/out/") + queue + QStringLiteral(".out"); }

int StreamPdfPages(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(StreamRun(QStringLiteral("pdfinfo"), {pdf}));
    // -1 sets "no page count found" apart from a document with zero pages.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// "w x h" of each page in points.
QStringList StreamPdfPageSizes(const QString& pdf, int nPages)
{
    // Only with a page range does pdfinfo print one size line for each page.
    const QString info = StreamRun(QStringLiteral("pdfinfo"),
                                   {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(nPages), pdf});
    QStringList sizes;
    const QRegularExpression re(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"),
                                QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Rounded to whole points, so A4 at 595.28 x 841.89 becomes "595 x 842".
        sizes << QStringLiteral("%1 x %2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

// The sizes of the plain files of the spool folder.
std::map<QString, qint64> StreamSpoolSizes()
{
    // Keyed by file name, so two snapshots can be compared file by file.
    std::map<QString, qint64> sizes;
    for (const QFileInfo& fi : QDir(StreamCupsDir() + QStringLiteral("/spool")).entryInfoList(QDir::Files))
        sizes[fi.fileName()] = fi.size();
    return sizes;
}

// The pass-through escape's buffer: a 16-bit little-endian count, then the bytes.
int StreamPassThrough(CDC& dc, const QByteArray& code)
{
    QByteArray buf(2, '\0');
    // Low byte first: the 20 bytes of "/QvSnippet1 true def" give 14 00 in hex, and the buffer has
    // 22 bytes. The count has 16 bits, so code may be at most 65535 bytes long.
    buf[0] = char(code.size() & 0xFF);
    buf[1] = char(code.size() >> 8);
    buf += code;
    return dc.Escape(POSTSCRIPT_PASSTHROUGH, int(buf.size()), buf.constData(), nullptr);
}

int StreamQueryEscape(CDC& dc, int nEscape)
{
    // The escape's input is the number of the escape asked about, passed by address; the return
    // value is the answer.
    return dc.Escape(QUERYESCSUPPORT, int(sizeof nEscape), reinterpret_cast<const char*>(&nEscape), nullptr);
}

DEVMODE StreamDevMode()
{
    // All zero, so dmFields names no setting until the caller adds its bits.
    DEVMODE dm{};
    dm.dmSize = sizeof(DEVMODE);
    return dm;
}

class CupsStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running at all.
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || StreamCupsDir().isEmpty())
            GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
        // The test shards share the queues: one job test at a time.
        m_lock = std::make_unique<QLockFile>(StreamCupsDir() + QStringLiteral("/ui-tests.lock"));
        // Waits up to two minutes for a test in another process to finish.
        ASSERT_TRUE(m_lock->tryLock(120000));
    }
    // Held for the whole test and released when the fixture is destroyed.
    std::unique_ptr<QLockFile> m_lock;
};

TEST_F(CupsStream, PagesReachTheSpoolWhileTheJobRunsAndCancelLeavesNoOutput)
{
    // Output left by an earlier job could otherwise pass for this one's.
    QFile::remove(StreamOutput(QStringLiteral("qv-pdf")));
    CCupsJobDC dc;
    ASSERT_TRUE(dc.CreateForQueue(u"qv-pdf", 2100, 2970, 72, 1)) << dc.GetLastError().ToUtf8();
    EXPECT_FALSE(dc.IsPostScript());
    ASSERT_GT(dc.StartDoc(u"long job"), 0);
    // Qt's PDF engine takes two 10 MB buffers per page, slow under the address sanitizer: a
    // few hundred pages are enough to see the spool grow.
    const int nPages = 600, nFirst = 300, nLater = 500;
    // Two snapshots, after pages 300 and 500, both taken while the document is still open.
    std::map<QString, qint64> half, later;
    for (int i = 1; i <= nPages; ++i) {
        ASSERT_GT(dc.StartPage(), 0) << "page " << i << ": " << dc.GetLastError().ToUtf8();
        CString s;
        s.Format(u"Streamed page %d", i);
        dc.TextOut(40, 40, s);
        dc.Rectangle(40, 80, 40 + i % 400, 120);
        ASSERT_GT(dc.EndPage(), 0);
        if (i == nFirst)
            half = StreamSpoolSizes();
        if (i == nLater)
            later = StreamSpoolSizes();
    }
    bool grew = false;
    for (const auto& [name, size] : half)
        grew = grew || (later.count(name) && later[name] > size);
    EXPECT_TRUE(grew) << "no spool file grew between pages " << nFirst << " and " << nLater;
    ASSERT_GT(dc.EndDoc(), 0) << dc.GetLastError().ToUtf8();
    EXPECT_EQ(StreamWaitForJob(dc.GetJobId()), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(StreamPdfPages(StreamOutput(QStringLiteral("qv-pdf"))), nPages);

    // Cancelled after page 10: the job ends cancelled and prints nothing.
    QFile::remove(StreamOutput(QStringLiteral("qv-pdf")));
    CCupsJobDC cancelled;
    ASSERT_TRUE(cancelled.CreateForQueue(u"qv-pdf", 2100, 2970, 72, 1));
    ASSERT_GT(cancelled.StartDoc(u"cancelled job"), 0);
    for (int i = 1; i <= 10; ++i) {
        ASSERT_GT(cancelled.StartPage(), 0);
        cancelled.TextOut(40, 40, u"Never printed");
        ASSERT_GT(cancelled.EndPage(), 0);
    }
    // The id is already known while pages are being sent, and it is read before AbortDoc so that
    // the job can be followed afterwards.
    const int job = cancelled.GetJobId();
    ASSERT_GT(job, 0);
    EXPECT_GT(cancelled.AbortDoc(), 0);
    EXPECT_EQ(StreamWaitForJob(job), IPP_JSTATE_CANCELED);
    // Leaves time for a late output file to appear before its absence is checked.
    PumpEvents(300);
    EXPECT_FALSE(QFile::exists(StreamOutput(QStringLiteral("qv-pdf"))));
}

// One three-page document on a PostScript and on a PDF queue: trays Tray2, Manual, Tray2,
// page 2 in landscape, a snippet per page, long-edge duplex.
TEST_F(CupsStream, TraysSnippetsPaperAndDuplexPerQueue)
{
    struct Case {
        const char16_t* queue;
        bool postScript;
    };
    const Case cases[] = {{u"qv-trays", true}, {u"qv-pdf", false}};
    // The code at the same index of trayCodes is what the PostScript output must hold for that
    // page.
    const short trays[] = {kSpoolerFirstTrayId + 1, kSpoolerFirstTrayId + 2, kSpoolerFirstTrayId + 1};
    const char* trayCodes[] = {"<</MediaPosition 1>>setpagedevice", "<</ManualFeed true>>setpagedevice",
                               "<</MediaPosition 1>>setpagedevice"};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.queue).toStdString());
        const QString out = StreamOutput(QString::fromUtf16(c.queue));
        QFile::remove(out);
        CCupsJobDC dc;
        ASSERT_TRUE(dc.CreateForQueue(c.queue, 2100, 2970, 300, 1)) << dc.GetLastError().ToUtf8();
        EXPECT_EQ(bool(dc.IsPostScript()), c.postScript);
        DEVMODE dm = StreamDevMode();
        // Duplex belongs to the whole job, so it is set before StartDoc; the server must then
        // report it as the job's sides.
        dm.dmFields = DM_DUPLEX;
        dm.dmDuplex = DMDUP_VERTICAL;
        ASSERT_TRUE(dc.ResetDC(&dm));
        ASSERT_GT(dc.StartDoc(u"trays"), 0);
        for (int i = 0; i < 3; ++i) {
            // A fresh structure for each page, without the duplex bit, so these calls change only
            // tray, orientation and paper.
            dm = StreamDevMode();
            dm.dmFields = DM_DEFAULTSOURCE | DM_ORIENTATION | DM_PAPERSIZE;
            dm.dmDefaultSource = trays[i];
            dm.dmOrientation = i == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            dm.dmPaperSize = 9;  // A4
            ASSERT_TRUE(dc.ResetDC(&dm));
            // Sent before the page starts, as the print view does while it prepares the DC.
            EXPECT_EQ(StreamPassThrough(dc, "/QvSnippet" + QByteArray::number(i + 1) + " true def") > 0, c.postScript);
            ASSERT_GT(dc.StartPage(), 0);
            EXPECT_FALSE(dc.ResetDC(&dm));  // not during a page
            CString s;
            s.Format(u"Tray page %d", i + 1);
            dc.TextOut(300, 300, s);
            dc.Rectangle(300, 500, 900, 800);
            ASSERT_GT(dc.EndPage(), 0);
        }
        ASSERT_GT(dc.EndDoc(), 0) << dc.GetLastError().ToUtf8();
        // The returned state is not used; the attributes read next hold it along with sides and
        // media.
        StreamWaitForJob(dc.GetJobId());
        const StreamJobInfo job = StreamJobAttributes(dc.GetJobId());
        EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
        EXPECT_EQ(job.sides, QStringLiteral("two-sided-long-edge"));
        // The A4 sheet goes by the queue's own name for that paper.
        EXPECT_EQ(job.media.toStdString(), "A4");

        // The PDF queue's output is read as it is; the PostScript output is replaced below by a
        // converted copy.
        QString pdf = out;
        if (c.postScript) {
            QFile f(out);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray ps = f.readAll();
            EXPECT_TRUE(ps.startsWith("%!PS-Adobe-3.0"));
            const qsizetype setup = ps.indexOf("%%BeginSetup");
            ASSERT_GE(setup, 0);
            // Searched from the start of the setup section, since a match further up would not be
            // part of it.
            EXPECT_GT(ps.indexOf("<</Duplex true /Tumble false>>setpagedevice", setup), setup);
            const QList<QByteArray> parts = ps.split('\n');
            QList<QByteArray> pages;
            for (const QByteArray& line : parts) {
                // The colon matters: the "%%Pages:" line of the header does not match. Lines
                // before the first page are dropped, and whatever follows the last page stays with
                // it.
                if (line.startsWith("%%Page:"))
                    pages << QByteArray();
                if (!pages.isEmpty())
                    pages.last() += line + '\n';
            }
            ASSERT_EQ(pages.size(), 3);
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i + 1);
                // Every drawing starts with its colour.
                const qsizetype drawing = pages[i].indexOf(" rg\n");
                ASSERT_GT(drawing, 0);
                const qsizetype tray = pages[i].indexOf(trayCodes[i]);
                const qsizetype snippet = pages[i].indexOf("/QvSnippet" + QByteArray::number(i + 1) + " true def");
                EXPECT_GE(tray, 0);
                // Tray and snippet have to come before the first drawing, or they would take
                // effect too late for the page.
                EXPECT_LT(tray, drawing);
                EXPECT_GE(snippet, 0);
                EXPECT_LT(snippet, drawing);
                // Looks for a neighbour's snippet: page 1 must not hold number 2, page 2 not
                // number 3, page 3 not number 1.
                EXPECT_EQ(pages[i].indexOf("/QvSnippet" + QByteArray::number((i + 1) % 3 + 1)), -1);
            }
            pdf = StreamCupsDir() + QStringLiteral("/out/trays.pdf");
            QFile::remove(pdf);
            StreamRun(QStringLiteral("ps2pdf"), {out, pdf});
        }
        EXPECT_EQ(StreamPdfPages(pdf), 3);
        // (The PDF queue fits every page to its A4 paper.)
        if (c.postScript) {
            // Only the middle page has width and height swapped, so the orientation did not spill
            // over to page 3.
            EXPECT_EQ(StreamPdfPageSizes(pdf, 3),
                      QStringList({QStringLiteral("595 x 842"), QStringLiteral("842 x 595"), QStringLiteral("595 x 842")}));
        }
        // The dash makes pdftotext write to standard output, where StreamRun picks it up.
        const QString text = StreamRun(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(text.contains(QStringLiteral("Tray page %1").arg(i))) << text.toStdString();
    }
}

TEST_F(CupsStream, PassThroughIsSupportedOnPostScriptQueuesOnly)
{
    struct Case {
        const char16_t* queue;
        int query;
        int expected;
    };
    // The query escape counts as supported even on the PDF queue, which shows that the zeros
    // beside it are real answers. The last case is a number the PostScript queue does not support.
    const Case cases[] = {
        {u"qv-pdf", POSTSCRIPT_PASSTHROUGH, 0}, {u"qv-pdf", PASSTHROUGH, 0},  {u"qv-pdf", QUERYESCSUPPORT, 1},
        {u"qv-trays", POSTSCRIPT_PASSTHROUGH, 1}, {u"qv-ps", POSTSCRIPT_PASSTHROUGH, 1}, {u"qv-trays", 4116, 0},
    };
    for (const Case& c : cases) {
        CCupsJobDC dc;
        // No document is started, as the question can be asked before any job exists.
        ASSERT_TRUE(dc.CreateForQueue(c.queue, 2100, 2970, 300, 1));
        EXPECT_EQ(StreamQueryEscape(dc, c.query), c.expected)
            << QString::fromUtf16(c.queue).toStdString() << " escape " << c.query;
    }
    // Without a printer DC there is no escape at all.
    CImageDC image(10, 10);
    EXPECT_EQ(StreamQueryEscape(image, POSTSCRIPT_PASSTHROUGH), 0);
}

}  // namespace
