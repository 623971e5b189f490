// Streamed printer jobs without a spooler: when the job is opened, written, finished and
// cancelled, and what the PostScript pages look like once Ghostscript has drawn them.
#include "dc.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A streamed DC whose job is a byte array; it logs the job's steps.
class CaptureStreamDC : public CPrinterDC {
public:
    // The overrides below log here in the order they are called, so comparing the whole vector
    // checks the order as well as the number of steps.
    std::vector<std::string> steps;
    QByteArray bytes;
    // Keeps the duplex value that came with OpenJob, the one moment at which the job is told about
    // it.
    int duplex = 0;

protected:
    BOOL OpenJob(const CString&, int nDuplex, BOOL bPostScript) override
    {
        steps.push_back(bPostScript ? "open ps" : "open pdf");
        duplex = nDuplex;
        return TRUE;
    }
    BOOL WriteJob(const char* pData, std::size_t nSize) override
    {
        // append copies the data, so the test does not depend on how long the caller keeps its
        // buffer.
        bytes.append(pData, qsizetype(nSize));
        return TRUE;
    }
    BOOL FinishJob() override
    {
        steps.push_back("finish");
        return TRUE;
    }
    // The bytes collected so far are kept, so a test can still look at the start of a cancelled
    // job.
    void CancelJob() override { steps.push_back("cancel"); }
};

PrinterStreamSetup CaptureSetup(bool bPostScript)
{
    PrinterStreamSetup setup;
    setup.bPostScript = bPostScript;
    // At 72 dpi one device unit is one point, so drawing coordinates can be compared directly with
    // the pixels of a page rendered at 72 dpi. The tray's code, 300, is what a device mode names
    // in dmDefaultSource to choose it.
    setup.nDpi = 72;
    setup.trays.push_back(PrinterFeatureCode{300, u"Lower", "<</MediaPosition 1>>setpagedevice"});
    return setup;
}

TEST(PrinterStream, JobOpensOnceTheFirstPageIsCompleteAndTakesEachPageAsItEnds)
{
    struct Case {
        bool postScript;
        int pages;
        bool abort;  // AbortDoc during the last page, else EndDoc
        std::vector<std::string> steps;
        const char* head;
    };
    // A job aborted during its first page was never opened, so it has neither steps nor bytes and
    // the empty head matches trivially. Aborted during the third page, it is already open and has
    // to be cancelled. A document without pages is still opened and finished when it ends.
    const Case cases[] = {
        {true, 1, true, {}, ""},
        {false, 1, true, {}, ""},
        {true, 3, true, {"open ps", "cancel"}, "%!PS-Adobe-3.0"},
        {true, 3, false, {"open ps", "finish"}, "%!PS-Adobe-3.0"},
        {false, 3, false, {"open pdf", "finish"}, "%PDF-"},
        {true, 0, false, {"open ps", "finish"}, "%!PS-Adobe-3.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.postScript) + " " + std::to_string(c.pages) + " " + std::to_string(c.abort));
        CaptureStreamDC dc;
        ASSERT_TRUE(dc.CreateStream(CaptureSetup(c.postScript)));
        EXPECT_EQ(bool(dc.IsPostScript()), c.postScript);
        ASSERT_GT(dc.StartDoc(u"steps"), 0);
        std::vector<qsizetype> sizes;
        for (int i = 1; i <= c.pages; ++i) {
            ASSERT_GT(dc.StartPage(), 0);
            // The right side moves with the page number, so the pages are not identical.
            dc.Rectangle(10, 10, 100 + i, 100);
            if (c.abort && i == c.pages)
                break;
            ASSERT_GT(dc.EndPage(), 0);
            // Recorded only after a page has ended. The aborted page leaves the loop before this
            // line, so three pages with an abort give two sizes.
            sizes.push_back(dc.bytes.size());
        }
        if (c.abort)
            EXPECT_GT(dc.AbortDoc(), 0);
        else
            EXPECT_GT(dc.EndDoc(), 0);
        EXPECT_EQ(dc.steps, c.steps);
        EXPECT_TRUE(dc.bytes.startsWith(c.head));
        // PostScript pages reach the job as they end, from the second one on.
        if (c.postScript) {
            // Starting at 2 compares the size after the third page with that after the second, and
            // so on. Fewer than three recorded sizes compare nothing.
            for (std::size_t i = 2; i < sizes.size(); ++i)
                EXPECT_GT(sizes[i], sizes[i - 1]);
        }
        if (c.postScript && !c.abort) {
            // The page count stands at the end of the job, directly before the end mark, because a
            // streamed job knows it only once the document ends.
            EXPECT_NE(dc.bytes.indexOf("%%Pages: " + QByteArray::number(c.pages) + "\n%%EOF"), -1);
        }
    }
}

// Runs a tool; its exit code.
int CaptureRun(const QString& prog, const QStringList& args)
{
    QProcess p;
    p.start(prog, args);
    // -1 stands for a tool that could not be started, ran longer than a minute or crashed, so a
    // caller that expects 0 catches all of these along with ordinary error codes.
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(PrinterStream, PostScriptPagesDrawAsOnOtherDevices)
{
    CaptureStreamDC dc;
    ASSERT_TRUE(dc.CreateStream(CaptureSetup(true)));
    DEVMODE dm{};
    // dmFields says which members of the device mode count. Source 300 selects the tray from
    // CaptureSetup, and horizontal duplex turns the sheet on its short edge, which is why the job
    // must contain Tumble true.
    dm.dmFields = DM_DEFAULTSOURCE | DM_DUPLEX;
    dm.dmDefaultSource = 300;
    dm.dmDuplex = DMDUP_HORIZONTAL;
    ASSERT_TRUE(dc.ResetDC(&dm));
    ASSERT_GT(dc.StartDoc(u"drawing"), 0);
    const char* snippet = "/QvFirstPage true def";
    // Pass-through data starts with a 16-bit byte count, low byte first. The snippet has 21
    // characters, so the two bytes are 21 and 0. A snippet of more than 255 bytes would need the
    // second byte as well.
    QByteArray esc(2, '\0');
    esc[0] = char(std::strlen(snippet));
    esc += snippet;
    // Sent after StartDoc and before the first StartPage, so it has to turn up in the setup part
    // of page 1 and not on page 2, as checked below.
    EXPECT_GT(dc.Escape(PASSTHROUGH, int(esc.size()), esc.constData(), nullptr), 0);
    ASSERT_GT(dc.StartPage(), 0);
    // Red fill clipped to 100..200, a hatched square, a blue ellipse, a 2 x 2 image, text.
    dc.SaveDC();
    // The fill reaches from 50 to 350 and the clip keeps 100 to 200 of it. SaveDC and RestoreDC
    // around them take the clip off again, without which the shapes that follow would be cut away.
    dc.IntersectClipRect(100, 100, 200, 200);
    dc.FillSolidRect(50, 50, 300, 300, RGB(255, 0, 0));
    dc.RestoreDC(-1);
    CBrush hatch;
    hatch.CreateHatchBrush(HS_CROSS, RGB(0, 128, 0));
    CBrush* old = dc.SelectObject(&hatch);
    dc.Rectangle(300, 100, 400, 200);
    CBrush blue;
    blue.CreateSolidBrush(RGB(0, 0, 255));
    dc.SelectObject(&blue);
    dc.Ellipse(100, 300, 200, 400);
    // The DC's earlier brush goes back in before the local brushes are destroyed, which happens
    // while the DC still exists.
    dc.SelectObject(old);
    CImageDC src(2, 2);
    src.SetPixel(0, 0, RGB(255, 255, 0));
    src.SetPixel(1, 0, RGB(0, 255, 255));
    src.SetPixel(0, 1, RGB(255, 0, 255));
    src.SetPixel(1, 1, RGB(0, 0, 0));
    // Each of the four source pixels grows to a block of 50 x 50, so the middles of the blocks are
    // at 325 and 375 both ways, where the probes look.
    dc.StretchBlt(300, 300, 100, 100, &src, 0, 0, 2, 2, SRCCOPY);
    dc.TextOut(100, 500, u"Streamed text 42");
    // Text QPainter lays out itself (the GDI+ layer's way).
    QPainter* painter = dc.GetPainter();
    ASSERT_NE(painter, nullptr);
    painter->setPen(QColor(0, 0, 0));
    painter->setFont(QFont(QStringLiteral("Liberation Serif"), 20));
    painter->drawText(QPointF(100, 600), QStringLiteral("Painter text"));
    ASSERT_GT(dc.EndPage(), 0);
    // DM_DUPLEX is no longer among the fields, so the old dmDuplex value is ignored. Source -1
    // matches no tray of the setup, so page 2 must carry no InputSlot feature.
    dm.dmFields = DM_ORIENTATION | DM_DEFAULTSOURCE;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmDefaultSource = -1;
    ASSERT_TRUE(dc.ResetDC(&dm));
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(100, 100, u"Second page");
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    EXPECT_EQ(dc.duplex, DMDUP_HORIZONTAL);

    const QByteArray& ps = dc.bytes;
    EXPECT_NE(ps.indexOf("<< /Duplex true /Tumble true >> setpagedevice"), -1);
    // The job is cut at the second page's comment, so that each setting can be required on one
    // page and excluded on the other.
    const qsizetype page2 = ps.indexOf("%%Page: 2 2");
    ASSERT_GT(page2, 0);
    const QByteArray first = ps.left(page2), second = ps.mid(page2);
    EXPECT_NE(first.indexOf("%%BeginFeature: *InputSlot Lower\n<</MediaPosition 1>>setpagedevice"), -1);
    EXPECT_LT(first.indexOf(snippet), first.indexOf("%%EndPageSetup"));
    EXPECT_EQ(second.indexOf("InputSlot"), -1);
    EXPECT_EQ(second.indexOf(snippet), -1);
    EXPECT_NE(second.indexOf("%%PageOrientation: Landscape"), -1);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString psFile = dir.filePath(QStringLiteral("job.ps"));
    QFile f(psFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ps);
    // Closing writes out what QFile still buffers, before another process opens the file.
    f.close();
    ASSERT_EQ(CaptureRun(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                               QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=png16m"),
                                               QStringLiteral("-r72"),
                                               QStringLiteral("-sOutputFile=") + dir.filePath(QStringLiteral("p%d.png")), psFile}),
              0);
    const QImage p1(dir.filePath(QStringLiteral("p1.png"))), p2(dir.filePath(QStringLiteral("p2.png")));
    ASSERT_FALSE(p1.isNull());
    ASSERT_FALSE(p2.isNull());
    // A4 is 595.28 x 841.89 points, and at 72 dpi a point is a pixel.
    EXPECT_EQ(p1.size(), QSize(595, 842));
    EXPECT_EQ(p2.size(), QSize(842, 595));
    struct Probe {
        int x, y;
        QRgb rgb;
    };
    // (60, 60) and (250, 150) lie inside the red fill but outside its clip, and (102, 302) lies in
    // the corner of the ellipse's rectangle that the curve leaves free.
    const Probe probes[] = {
        {150, 150, qRgb(255, 0, 0)},   {60, 60, qRgb(255, 255, 255)}, {250, 150, qRgb(255, 255, 255)},
        {150, 350, qRgb(0, 0, 255)},   {102, 302, qRgb(255, 255, 255)}, {325, 325, qRgb(255, 255, 0)},
        {375, 325, qRgb(0, 255, 255)}, {325, 375, qRgb(255, 0, 255)}, {375, 375, qRgb(0, 0, 0)},
    };
    for (const Probe& pr : probes)
        EXPECT_EQ(p1.pixel(pr.x, pr.y) & 0xFFFFFF, pr.rgb & 0xFFFFFF) << pr.x << "," << pr.y;
    // The hatch: green lines over the white ground inside the square, nothing outside.
    int green = 0;
    // Scans row 150 from 301 to 398, within the square's outline at 300 and 400. A solid fill
    // would count all 98 pixels and an empty one none, so a count between 5 and 60 means separate
    // lines.
    for (int x = 301; x < 399; ++x)
        green += qGreen(p1.pixel(x, 150)) > 100 && qRed(p1.pixel(x, 150)) < 60;
    EXPECT_GT(green, 5);
    EXPECT_LT(green, 60);

    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    // Finding the words after conversion to PDF shows that the text was sent as characters. Glyphs
    // sent as pictures or outlines would look alike in the image but leave pdftotext nothing to
    // read.
    ASSERT_EQ(CaptureRun(QStringLiteral("ps2pdf"), {psFile, pdf}), 0);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Streamed text 42"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Second page"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Painter text"))) << out.toStdString();
    EXPECT_NE(ps.indexOf("/Times-Roman-L1 findfont"), -1);
}

TEST(PrinterStream, PdfStreamsTakeNoPassThroughAndTurnPagesByDeviceMode)
{
    // A PDF stream takes no pass-through; a DC of no printer answers no escape.
    CaptureStreamDC pdf;
    ASSERT_TRUE(pdf.CreateStream(CaptureSetup(false)));
    const int code = POSTSCRIPT_PASSTHROUGH;
    EXPECT_EQ(pdf.Escape(QUERYESCSUPPORT, sizeof code, reinterpret_cast<const char*>(&code), nullptr), 0);
    // The data is well formed, a count of 1 and then one byte, so the refusal is due to the kind
    // of stream. The escape \x00 ends before the x because x is no hexadecimal digit.
    EXPECT_EQ(pdf.Escape(POSTSCRIPT_PASSTHROUGH, 3, "\x01\x00x", nullptr), 0);
    CImageDC image(4, 4);
    DEVMODE dm{};
    dm.dmFields = DM_ORIENTATION;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    EXPECT_FALSE(image.ResetDC(&dm));
    EXPECT_FALSE(pdf.ResetDC(nullptr));

    // Pages 1 and 3 portrait A4, page 2 landscape; page 3 on Letter by its paper code.
    ASSERT_GT(pdf.StartDoc(u"turned"), 0);
    // Sizes are in points: 8.5 x 11 inches is 612 x 792, and the landscape page has the A4 sides
    // exchanged.
    const struct {
        short orientation;
        short paper;
        int width, height;
    } pages[] = {{DMORIENT_PORTRAIT, 9, 595, 842}, {DMORIENT_LANDSCAPE, 9, 842, 595}, {DMORIENT_PORTRAIT, 1, 612, 792}};
    for (const auto& pg : pages) {
        dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
        dm.dmOrientation = pg.orientation;
        dm.dmPaperSize = pg.paper;
        ASSERT_TRUE(pdf.ResetDC(&dm));
        // The device capabilities must follow ResetDC at once, before the page is started, since
        // callers lay out the page by them.
        EXPECT_EQ(pdf.GetDeviceCaps(HORZRES) > pdf.GetDeviceCaps(VERTRES), pg.width > pg.height);
        ASSERT_GT(pdf.StartPage(), 0);
        pdf.TextOut(50, 50, u"Turned page");
        ASSERT_GT(pdf.EndPage(), 0);
    }
    ASSERT_GT(pdf.EndDoc(), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("job.pdf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf.bytes);
    f.close();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("3"), file});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    for (int i = 0; i < 3; ++i) {
        // The page number is put in for %1, so each page is matched with its own line of the
        // output. Sizes are rounded to whole points because the tool prints fractions such as
        // 841.89.
        const QRegularExpression re(QStringLiteral("Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+)").arg(i + 1));
        const QRegularExpressionMatch m = re.match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        EXPECT_EQ(qRound(m.captured(1).toDouble()), pages[i].width) << i + 1;
        EXPECT_EQ(qRound(m.captured(2).toDouble()), pages[i].height) << i + 1;
    }
}

}  // namespace
