// The concrete DCs: image, PDF file, printer and recording.
#include "gdi_p.h"
#include "pspaintengine.h"

#include <QFile>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

using namespace gdi;

namespace gdi {

// A streamed job: the device its pages are drawn on and what the spooler has not taken yet.
struct PrinterStream {
    PrinterStreamSetup setup;
    // PrinterStreamPipe holds a sink that calls back into the CPrinterDC. The writer in
    // DCImpl::pdf points at this pipe without owning it, so the writer has to be destroyed first;
    // the destructor of CPrinterDC sees to that.
    std::unique_ptr<QIODevice> pipe;  // PDF: the writer's sequential output
    // Set for a PostScript job only. The job then has neither a pdf writer nor a QPrinter, so
    // Paged() returns null and the document and page steps of CPrinterDC drive this device
    // directly.
    std::unique_ptr<PsPaintDevice> ps;
    QByteArray held;  // bytes before the job exists
    // True between a successful OpenJob and AbortDoc. While it is false, StreamBytes appends to
    // held instead of writing to the job.
    bool open = false;
    // Set when OpenJob or WriteJob refuses. Nothing in the code here clears it, so later StartDoc,
    // CommitStream and EndDoc calls on this DC report the failure too.
    bool failed = false;
    // Set by AbortDoc so that the bytes the painter still emits while it closes are swallowed and
    // do not reach the job.
    bool discarding = false;
    CString title;
    // The id that StartPage looks up in setup.trays; -1 until ResetDC supplies one. An id missing
    // from the list leaves the page without a tray code.
    int tray = -1;
    int duplex = DMDUP_SIMPLEX;
};

}  // namespace gdi

IMPLEMENT_DYNAMIC(CImageDC, CDC)
IMPLEMENT_DYNAMIC(CPdfDC, CDC)
IMPLEMENT_DYNAMIC(CPrinterDC, CDC)
IMPLEMENT_DYNAMIC(CRecordingDC, CImageDC)

CImageDC::CImageDC(int nWidth, int nHeight, int nDpi, COLORREF crFill)
{
    CreateCompatibleDC(nullptr);
    // Both axes share one resolution; a zero or negative nDpi falls back to 96.
    m_impl->dpiX = m_impl->dpiY = nDpi > 0 ? nDpi : 96;
    // Filled once, in the fill colour (a bitmap made empty first would be filled twice).
    const int w = std::max(nWidth, 1), h = std::max(nHeight, 1);
    // The product is taken in 64 bits, as two int sides can overflow an int. The limit is
    // 268,435,456 pixels, 1 GiB at four bytes each: 16384 by 16384 still passes, 20000 by 20000
    // does not. On this and the other early returns no bitmap is selected into the DC.
    if (qint64(w) * h > (qint64(1) << 28))
        return;
    {
        // The bitmap is the only owner of the pixels when drawing begins (no copy on write).
        QImage image;
        if (crFill == CLR_INVALID) {
            // Left to the caller, who paints every pixel: never written twice (zeroed memory
            // of the heap would be cleared first).
            const qsizetype nStride = qsizetype(w) * 4;
            // Both factors are widened before they are multiplied, so the byte count is not
            // computed in int.
            void* p = std::malloc(static_cast<std::size_t>(nStride) * static_cast<std::size_t>(h));
            if (!p)
                return;
            // The image takes over the block: QImage calls std::free on p when the last image
            // sharing the pixels goes away, so p must not be freed here.
            image = QImage(static_cast<uchar*>(p), w, h, nStride, QImage::Format_RGB32, &std::free, p);
        } else {
            image = QImage(w, h, QImage::Format_RGB32);
            if (image.isNull())
                return;
            // Format_RGB32 expects its unused top byte to be 0xFF, and ToRgb alone is not relied
            // on for that.
            image.fill(ToRgb(crFill) | 0xFF000000u);
        }
        if (!m_bitmap.CreateFromImage(image))
            return;
    }
    SelectObject(&m_bitmap);
}

CImageDC::CImageDC(QImage image, int nDpi, COLORREF crFilled)
{
    CreateCompatibleDC(nullptr);
    m_impl->dpiX = m_impl->dpiY = nDpi > 0 ? nDpi : 96;
    // Other pixel formats are turned away rather than converted, which leaves the DC without this
    // image selected.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        return;
    // The result is kept and tested only after the local image is released, so the handle is
    // dropped on success and on failure alike.
    const BOOL bMade = m_bitmap.CreateFromImage(image);
    // No copy on write once drawing begins.
    image = QImage();
    if (!bMade)
        return;
    SelectObject(&m_bitmap);
    // crFilled is the caller's word that every pixel already has this colour; the pixels are not
    // checked. FillsWithKnownColour later skips whole fills on the strength of it, so a wrong
    // colour here would leave stale pixels showing. ARGB32 bitmaps get no such mark.
    if (crFilled != CLR_INVALID && m_impl->s.bitmap && m_impl->s.bitmap->image.format() == QImage::Format_RGB32) {
        m_impl->s.bitmap->knownFill = ToRgb(crFilled) | 0xFF000000u;
        m_impl->s.bitmap->bKnownFill = true;
    }
}

CRecordingDC::CRecordingDC(int nWidth, int nHeight, int nDpi) : CImageDC(nWidth, nHeight, nDpi)
{
    EnableRecording();
}

void CRecordingDC::SetLogTextState(BOOL bLog) { m_impl->logTextState = bLog != FALSE; }

// ---------------------------------------------------------------------------------------
// Paged devices

namespace {

// Takes the paper in tenths of a millimetre. The size is given to Qt as portrait and the turn as a
// separate flag: 2970 by 2100 becomes a 210 by 297 mm page size with Landscape. ExactMatch keeps
// an unusual size from being snapped to a nearby standard one, and the margins are zero.
QPageLayout LayoutFor(int w, int h)
{
    const bool landscape = w > h;
    const QSizeF portrait(std::min(w, h) / 10.0, std::max(w, h) / 10.0);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Computes the page and paper rectangles in device pixels, with the page's corner as the origin.
// It has to run again after a change of paper size, since both are stored values.
void PaperRects(DCImpl& d)
{
    if (d.printer) {
        const QRectF page = d.printer->pageRect(QPrinter::DevicePixel);
        const QRectF paper = d.printer->paperRect(QPrinter::DevicePixel);
        d.pageRect = QRect(0, 0, qRound(page.width()), qRound(page.height()));
        // The paper is placed relative to the printable area, so its corner is usually negative: a
        // printable area starting 100 pixels in from the left gives a paper left of -100.
        d.paperRect = QRect(qRound(paper.left() - page.left()), qRound(paper.top() - page.top()),
                            qRound(paper.width()), qRound(paper.height()));
    } else {
        // 254 tenths of a millimetre make an inch. A 2100 by 2970 paper at 600 dpi gives 4961 by
        // 7016 pixels. A PDF and a streamed job have no unprintable edge here, so paper and page
        // are the same.
        d.pageRect = QRect(0, 0, MulDiv(d.paperW, d.dpiX, 254), MulDiv(d.paperH, d.dpiY, 254));
        d.paperRect = d.pageRect;
    }
}

// The PDF writer or the printer behind the DC. It is null before creation and for a PostScript
// stream, and BeginDoc and BeginPage turn that null into -1.
QPagedPaintDevice* Paged(DCImpl& d)
{
    if (d.pdf)
        return d.pdf.get();
    if (d.printer)
        return d.printer.get();
    return nullptr;
}

int BeginDoc(DCImpl& d, LPCTSTR name)
{
    QPagedPaintDevice* dev = Paged(d);
    if (!dev || d.docStarted)
        return -1;
    if (d.pdf)
        d.pdf->setTitle(name ? ToQ(name) : QString());
    else
        d.printer->setDocName(name ? ToQ(name) : QStringLiteral("document"));
    // Beginning the painter already opens the first page on a paged device, which is why BeginPage
    // asks for a new page only from the second one on.
    if (!d.painter.begin(dev))
        return -1;
    d.docStarted = true;
    d.pageStarted = false;
    d.pagesDone = 0;
    d.appliedClip = -1;
    return 1;
}

int BeginPage(DCImpl& d)
{
    QPagedPaintDevice* dev = Paged(d);
    if (!dev || !d.docStarted || d.pageStarted)
        return -1;
    if (d.pagesDone > 0) {
        // The layout has to be set before newPage to apply to the page being started. This is
        // where a paper size changed between two pages reaches the writer.
        if (d.pdf)
            d.pdf->setPageLayout(LayoutFor(d.paperW, d.paperH));
        if (!dev->newPage())
            return -1;
    }
    d.pageStarted = true;
    d.appliedClip = -1;
    return 1;
}

// Only closes the page in the DC's own state and counts it. The device moves on in the next
// BeginPage, so a document does not end with an extra blank page.
int FinishPage(DCImpl& d)
{
    if (!d.pageStarted)
        return -1;
    d.pageStarted = false;
    ++d.pagesDone;
    return 1;
}

// An output file is written under a hidden name beside it (".<name>.part") and takes its own
// name only once its document ends: a run stopped half way leaves a file named as unfinished.
QString PartPathFor(const QString& strOutput)
{
    // Without a slash lastIndexOf gives -1, so left(0) is empty and mid(0) is the whole name.
    // "/out/report.pdf" becomes "/out/.report.pdf.part" and "report.pdf" becomes
    // ".report.pdf.part". Staying in the same directory lets the final rename stay within one file
    // system.
    const int nSlash = static_cast<int>(strOutput.lastIndexOf(u'/'));
    return strOutput.left(nSlash + 1) + u'.' + strOutput.mid(nSlash + 1) + QStringLiteral(".part");
}

// Does nothing when the output has no part file, as with a real printer or a streamed job.
void DropPart(DCImpl& d)
{
    if (!d.partPath.isEmpty())
        QFile::remove(d.partPath);
}

int FinishDoc(DCImpl& d)
{
    if (!d.docStarted)
        return -1;
    // A page still open is closed first, so callers may end a document without a last EndPage.
    if (d.pageStarted)
        FinishPage(d);
    bool ok = d.painter.end();
    d.docStarted = false;
    if (!d.partPath.isEmpty()) {
        // The rename comes after painter.end(), which writes the rest of the file. If either step
        // fails the part file is removed, and a file already standing under the output name is
        // left as it was.
        ok = ok && ::rename(QFile::encodeName(d.partPath).constData(), QFile::encodeName(d.outputPath).constData()) == 0;
        if (!ok)
            DropPart(d);
    }
    return ok ? 1 : -1;
}

}  // namespace

CPdfDC::CPdfDC() = default;

CPdfDC::~CPdfDC()
{
    // A document still open when the DC goes away is finished, not dropped, so its file takes its
    // final name.
    if (m_impl->docStarted)
        EndDoc();
}

BOOL CPdfDC::Create(LPCTSTR lpszFileName, int nPaperWidth, int nPaperHeight, int nDpi)
{
    GdiEnsureApplication();
    DCImpl& d = *m_impl;
    // A DC can be created once: any device type already set is refused, as are sizes that are not
    // positive and resolutions outside 1 to 4800.
    if (d.type != DeviceType::None || !lpszFileName || nPaperWidth <= 0 || nPaperHeight <= 0 || nDpi <= 0 ||
        nDpi > 4800)
        return FALSE;
    d.outputPath = ToQ(lpszFileName);
    d.partPath = PartPathFor(d.outputPath);
    d.pdf = std::make_unique<QPdfWriter>(d.partPath);
    d.pdf->setResolution(nDpi);
    d.pdf->setCreator(QStringLiteral("Quorvantis"));
    d.paperW = nPaperWidth;
    d.paperH = nPaperHeight;
    d.pdf->setPageLayout(LayoutFor(nPaperWidth, nPaperHeight));
    d.type = DeviceType::Pdf;
    d.dpiX = d.dpiY = nDpi;
    PaperRects(d);
    m_bPrinting = TRUE;
    return TRUE;
}

void CPdfDC::SetPaperSize(int nPaperWidth, int nPaperHeight)
{
    DCImpl& d = *m_impl;
    if (nPaperWidth <= 0 || nPaperHeight <= 0)
        return;
    d.paperW = nPaperWidth;
    d.paperH = nPaperHeight;
    // Before the document starts the writer gets the new layout here; once it runs, BeginPage
    // passes it on with the next page. The rectangles are left alone while a page is open, so
    // drawing on it keeps its measures.
    if (d.pdf && !d.docStarted)
        d.pdf->setPageLayout(LayoutFor(nPaperWidth, nPaperHeight));
    if (!d.pageStarted)
        PaperRects(d);
}

int CPdfDC::StartDoc(LPCTSTR lpszDocName) { return BeginDoc(*m_impl, lpszDocName); }
int CPdfDC::StartDoc(const DOCINFO* di) { return StartDoc(di ? di->lpszDocName : nullptr); }
int CPdfDC::StartPage() { return BeginPage(*m_impl); }
int CPdfDC::EndPage() { return FinishPage(*m_impl); }
int CPdfDC::EndDoc() { return FinishDoc(*m_impl); }

int CPdfDC::AbortDoc()
{
    DCImpl& d = *m_impl;
    if (!d.docStarted)
        return -1;
    // The painter is ended before the part file is removed, so the writer has finished with the
    // file by then.
    d.painter.end();
    d.docStarted = false;
    d.pageStarted = false;
    DropPart(d);
    return 1;
}

CPrinterDC::CPrinterDC() = default;

CPrinterDC::~CPrinterDC()
{
    // A streamed job is the spooler end's to finish; without it an unfinished one is dropped.
    if (m_impl->docStarted)
        m_pStream ? AbortDoc() : EndDoc();
    // The writer lives in the base class's DCImpl and would outlast m_pStream, whose pipe it
    // writes to. Releasing it here, while the pipe still exists, keeps it from using a dead
    // device.
    if (m_pStream)
        m_impl->pdf.reset();
}

BOOL CPrinterDC::Create(LPCTSTR lpszPrinterName, int nPaperWidth, int nPaperHeight, int nDpi,
                        LPCTSTR lpszOutputFile, int nCopies)
{
    GdiEnsureApplication();
    DCImpl& d = *m_impl;
    if (d.type != DeviceType::None || nPaperWidth <= 0 || nPaperHeight <= 0 || nDpi <= 0 || nDpi > 4800)
        return FALSE;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // With an output file the printer becomes a PDF writer and needs no printer queue. Otherwise
    // an empty name means the default printer, and an invalid one fails before anything is stored
    // in the DC's device fields, so Create can be tried again.
    if (lpszOutputFile && *lpszOutputFile) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        d.outputPath = ToQ(lpszOutputFile);
        d.partPath = PartPathFor(d.outputPath);
        printer->setOutputFileName(d.partPath);
    } else {
        if (lpszPrinterName && *lpszPrinterName)
            printer->setPrinterName(ToQ(lpszPrinterName));
        if (!printer->isValid())
            return FALSE;
    }
    printer->setResolution(nDpi);
    printer->setFullPage(false);
    printer->setCopyCount(std::max(1, nCopies));
    printer->setPageLayout(LayoutFor(nPaperWidth, nPaperHeight));
    d.printer = std::move(printer);
    d.paperW = nPaperWidth;
    d.paperH = nPaperHeight;
    d.type = DeviceType::Printer;
    // The resolution is read back, as a printer may settle on another than the one asked for; the
    // page measures must follow the real one.
    d.dpiX = d.dpiY = d.printer->resolution();
    PaperRects(d);
    m_bPrinting = TRUE;
    return TRUE;
}

int CPrinterDC::AbortDoc()
{
    DCImpl& d = *m_impl;
    if (!d.docStarted)
        return -1;
    if (d.printer)
        d.printer->abort();
    // Must be set before painter.end(): ending the painter makes the writer emit its closing
    // bytes, and StreamBytes would otherwise hold them or send them to the job being cancelled.
    if (m_pStream)
        m_pStream->discarding = true;
    d.painter.end();
    d.docStarted = false;
    d.pageStarted = false;
    DropPart(d);
    if (m_pStream) {
        // A document aborted during its first page has not opened a job yet, so there is nothing
        // to cancel, only held bytes to drop.
        if (m_pStream->open)
            CancelJob();
        m_pStream->open = false;
        m_pStream->held.clear();
    }
    return 1;
}

// ---------------------------------------------------------------------------------------
// Streamed jobs, escapes and device modes

namespace {

// ResetDC reads the fields up to dmDuplex only, so a shorter device-mode block does as well.
static_assert(offsetof(DEVMODE, dmFields) == 72 && offsetof(DEVMODE, dmOrientation) == 76 &&
              offsetof(DEVMODE, dmDefaultSource) == 88 && offsetof(DEVMODE, dmDuplex) == 94 && sizeof(DEVMODE) == 220);

// A write-only device that never seeks: QPdfWriter's output on its way to the job.
class PrinterStreamPipe : public QIODevice {
public:
    explicit PrinterStreamPipe(std::function<bool(const char*, std::size_t)> sink) : m_sink(std::move(sink)) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        // Reports the whole block as taken or an error, with no partial writes, so QIODevice is
        // not asked to retry a remainder.
        return m_sink(data, static_cast<std::size_t>(len)) ? len : -1;
    }

private:
    std::function<bool(const char*, std::size_t)> m_sink;
};

// The paper of a device-mode paper code in tenths of a millimetre (portrait); false for an
// unknown code.
bool PrinterPaperOfCode(int nCode, int& nWidth, int& nHeight)
{
    const QPageSize::PageSizeId id = QPageSize::id(nCode);
    if (nCode <= 0 || (id == QPageSize::Custom && nCode != DMPAPER_USER))
        return false;
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    if (mm.width() <= 0 || mm.height() <= 0)
        return false;
    nWidth = qRound(mm.width() * 10);
    nHeight = qRound(mm.height() * 10);
    return true;
}

// The first entry with the id, or null. The pointer goes into the caller's list, so it is good
// only while that list is unchanged.
const PrinterFeatureCode* PrinterFeatureOf(const std::vector<PrinterFeatureCode>& list, int nId)
{
    for (const PrinterFeatureCode& f : list)
        if (f.nId == nId)
            return &f;
    return nullptr;
}

}  // namespace

int CDC::Escape(int, int, LPCSTR, LPVOID) { return 0; }

BOOL CDC::ResetDC(const DEVMODE*) { return FALSE; }

BOOL CPrinterDC::CreateStream(const PrinterStreamSetup& setup)
{
    GdiEnsureApplication();
    DCImpl& d = *m_impl;
    if (d.type != DeviceType::None || setup.nPaperWidth <= 0 || setup.nPaperHeight <= 0 || setup.nDpi <= 0 ||
        setup.nDpi > 4800)
        return FALSE;
    auto stream = std::make_unique<PrinterStream>();
    stream->setup = setup;
    d.paperW = setup.nPaperWidth;
    d.paperH = setup.nPaperHeight;
    d.dpiX = d.dpiY = setup.nDpi;
    if (setup.bPostScript) {
        // The sink captures this, so the device must not outlive the DC. It does not, as the
        // stream that owns it is a member of the DC.
        stream->ps = std::make_unique<PsPaintDevice>(
            setup.nDpi, [this](const QByteArray& b) { return StreamBytes(b.constData(), std::size_t(b.size())); });
    } else {
        stream->pipe = std::make_unique<PrinterStreamPipe>(
            [this](const char* p, std::size_t n) { return StreamBytes(p, n); });
        stream->pipe->open(QIODevice::WriteOnly);
        d.pdf = std::make_unique<QPdfWriter>(stream->pipe.get());
        d.pdf->setResolution(setup.nDpi);
        d.pdf->setCreator(QStringLiteral("Quorvantis"));
        d.pdf->setPageLayout(LayoutFor(d.paperW, d.paperH));
    }
    // StreamBytes dereferences m_pStream, so the stream has to be in place before a document
    // starts and bytes begin to flow.
    m_pStream = std::move(stream);
    d.type = DeviceType::Printer;
    PaperRects(d);
    m_bPrinting = TRUE;
    return TRUE;
}

BOOL CPrinterDC::IsPostScript() const { return m_pStream && m_pStream->ps ? TRUE : FALSE; }

int CPrinterDC::GetTray() const { return m_pStream ? m_pStream->tray : -1; }

int CPrinterDC::GetDuplex() const { return m_pStream ? m_pStream->duplex : DMDUP_SIMPLEX; }

CSize CPrinterDC::GetPaperSize() const { return CSize(m_impl->paperW, m_impl->paperH); }

// The one way out for both formats. Bytes are swallowed after an abort, refused after a failure,
// collected in held before the job is open and written straight through afterwards. The first
// refused write makes the stream fail for good.
bool CPrinterDC::StreamBytes(const char* pData, std::size_t nSize)
{
    PrinterStream& st = *m_pStream;
    if (st.discarding)
        return true;
    if (st.failed)
        return false;
    if (!st.open) {
        st.held.append(pData, qsizetype(nSize));
        return true;
    }
    if (nSize > 0 && !WriteJob(pData, nSize))
        st.failed = true;
    return !st.failed;
}

// Opens the job and sends it what was held, in that order. A second call only reports the state,
// so StartPage can call it for every page and EndDoc once more for a document of a single page.
bool CPrinterDC::CommitStream()
{
    PrinterStream& st = *m_pStream;
    if (st.open || st.failed)
        return !st.failed;
    if (!OpenJob(st.title, st.duplex, st.ps ? TRUE : FALSE)) {
        st.failed = true;
        return false;
    }
    st.open = true;
    // Emptied by the exchange, so the held bytes are sent once and their memory is released after
    // the write.
    const QByteArray held = std::exchange(st.held, QByteArray());
    if (!held.isEmpty() && !WriteJob(held.constData(), std::size_t(held.size())))
        st.failed = true;
    return !st.failed;
}

// These defaults provide no spooler: OpenJob refuses, so CommitStream fails unless a derived class
// supplies the job.
BOOL CPrinterDC::OpenJob(const CString&, int, BOOL) { return FALSE; }
BOOL CPrinterDC::WriteJob(const char*, std::size_t) { return FALSE; }
BOOL CPrinterDC::FinishJob() { return FALSE; }
void CPrinterDC::CancelJob() {}

int CPrinterDC::StartDoc(LPCTSTR lpszDocName)
{
    if (!m_pStream)
        return BeginDoc(*m_impl, lpszDocName);
    DCImpl& d = *m_impl;
    PrinterStream& st = *m_pStream;
    if (d.docStarted || st.failed)
        return -1;
    st.title = lpszDocName && *lpszDocName ? CString(lpszDocName) : CString(u"document");
    if (st.ps) {
        const PrinterFeatureCode* dup = PrinterFeatureOf(st.setup.duplexModes, st.duplex);
        // The page size and the document header go in before painter.begin, which needs a device
        // that already has its measures.
        st.ps->SetPageSize(d.pageRect.width(), d.pageRect.height());
        if (!st.ps->BeginDocument(ToQ(st.title), st.duplex, dup ? QByteArray::fromStdString(dup->strKeyword.ToUtf8()) : QByteArray(),
                                  dup ? QByteArray::fromStdString(dup->code) : QByteArray()))
            return -1;
        if (!d.painter.begin(st.ps.get()))
            return -1;
        d.docStarted = true;
        d.pageStarted = false;
        d.pagesDone = 0;
        d.appliedClip = -1;
        return 1;
    }
    return BeginDoc(d, st.title.GetString());
}

int CPrinterDC::StartDoc(const DOCINFO* di) { return StartDoc(di ? di->lpszDocName : nullptr); }

int CPrinterDC::StartPage()
{
    if (!m_pStream)
        return BeginPage(*m_impl);
    DCImpl& d = *m_impl;
    PrinterStream& st = *m_pStream;
    if (!d.docStarted || d.pageStarted)
        return -1;
    // The first page is complete: from now on the job takes each page as it ends.
    if (d.pagesDone > 0 && !CommitStream())
        return -1;
    if (!st.ps)
        return BeginPage(d);
    PsPageSetup page;
    page.nWidthPx = d.pageRect.width();
    page.nHeightPx = d.pageRect.height();
    page.bLandscape = d.paperW > d.paperH;
    if (const PrinterFeatureCode* tray = PrinterFeatureOf(st.setup.trays, st.tray)) {
        page.trayKeyword = QByteArray::fromStdString(tray->strKeyword.ToUtf8());
        page.trayCode = QByteArray::fromStdString(tray->code);
    }
    if (!st.ps->BeginPage(page))
        return -1;
    d.pageStarted = true;
    d.appliedClip = -1;
    return 1;
}

int CPrinterDC::EndPage()
{
    if (!m_pStream)
        return FinishPage(*m_impl);
    // Comes first as the guard: with no page open it returns -1 and the PostScript device is not
    // told to end one.
    if (FinishPage(*m_impl) < 0)
        return -1;
    if (m_pStream->ps)
        m_pStream->ps->EndPage();
    return m_pStream->failed ? -1 : 1;
}

int CPrinterDC::EndDoc()
{
    if (!m_pStream)
        return FinishDoc(*m_impl);
    DCImpl& d = *m_impl;
    PrinterStream& st = *m_pStream;
    if (!d.docStarted)
        return -1;
    if (d.pageStarted)
        EndPage();
    // Ending the painter and then the PostScript document emits the trailing bytes, so both have
    // to come before the job is committed and finished.
    d.painter.end();
    if (st.ps)
        st.ps->EndDocument();
    d.docStarted = false;
    // For a one-page document CommitStream opens the job here. FinishJob runs only if the commit
    // succeeded.
    const bool ok = CommitStream() && FinishJob() && !st.failed;
    return ok ? 1 : -1;
}

int CPrinterDC::Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData)
{
    const bool ps = IsPostScript();
    switch (nEscape) {
    case QUERYESCSUPPORT: {
        if (!lpszInData || nCount < 2)
            return 0;
        int code = 0;
        // The caller may pass the code as an int or as a 16-bit word, and nCount tells which.
        // memcpy is used because the buffer need not be aligned.
        if (nCount >= 4) {
            std::memcpy(&code, lpszInData, 4);
        } else {
            WORD w = 0;
            std::memcpy(&w, lpszInData, 2);
            code = w;
        }
        if (code == QUERYESCSUPPORT)
            return 1;
        if (code == PASSTHROUGH || code == POSTSCRIPT_PASSTHROUGH)
            return ps ? 1 : 0;
        return 0;
    }
    case PASSTHROUGH:
    case POSTSCRIPT_PASSTHROUGH: {
        if (!ps)
            return 0;
        if (!lpszInData || nCount < 2)
            return -1;
        // The data starts with a 16-bit length, low byte first: the bytes 05 01 mean 261. The
        // unsigned casts keep a byte of 0x80 or more from becoming negative. The length is then
        // cut to what nCount covers, so with nCount 102 only 100 bytes are passed on.
        const int n = static_cast<unsigned char>(lpszInData[0]) | (static_cast<unsigned char>(lpszInData[1]) << 8);
        const int len = std::min(n, nCount - 2);
        if (len <= 0)
            return 0;
        m_pStream->ps->PassThrough(QByteArray(lpszInData + 2, len));
        return len;
    }
    default:
        return CDC::Escape(nEscape, nCount, lpszInData, lpOutData);
    }
}

BOOL CPrinterDC::ResetDC(const DEVMODE* lpDevMode)
{
    DCImpl& d = *m_impl;
    // Refused while a page is open, since its rectangles and layout are in use. The change takes
    // hold from the next page.
    if (!lpDevMode || d.pageStarted || d.type != DeviceType::Printer)
        return FALSE;
    const DWORD f = lpDevMode->dmFields;
    // The current paper is split into a portrait size and a turn, so that a new size keeps the old
    // orientation and a new orientation keeps the old size.
    int w = std::min(d.paperW, d.paperH), h = std::max(d.paperW, d.paperH);
    bool landscape = d.paperW > d.paperH;
    // An explicit length and width win over a paper code, but only when both are flagged and
    // positive. An unknown code leaves the current size.
    if ((f & DM_PAPERLENGTH) && (f & DM_PAPERWIDTH) && lpDevMode->dmPaperLength > 0 && lpDevMode->dmPaperWidth > 0) {
        w = lpDevMode->dmPaperWidth;
        h = lpDevMode->dmPaperLength;
    } else if (f & DM_PAPERSIZE) {
        int pw = 0, ph = 0;
        if (PrinterPaperOfCode(lpDevMode->dmPaperSize, pw, ph)) {
            w = pw;
            h = ph;
        }
    }
    if (f & DM_ORIENTATION) {
        if (lpDevMode->dmOrientation == DMORIENT_LANDSCAPE)
            landscape = true;
        else if (lpDevMode->dmOrientation == DMORIENT_PORTRAIT)
            landscape = false;
    }
    // Puts the turn back: 2100 by 2970 with landscape gives 2970 by 2100. Because of min and max,
    // sides given in either order come out the same.
    d.paperW = landscape ? std::max(w, h) : std::min(w, h);
    d.paperH = landscape ? std::min(w, h) : std::max(w, h);
    if (m_pStream) {
        if (f & DM_DEFAULTSOURCE)
            m_pStream->tray = lpDevMode->dmDefaultSource;
        // The duplex mode is written with the start of the document, so it can change only before
        // that. The tray is looked up for each page and may change between pages.
        if ((f & DM_DUPLEX) && !d.docStarted)
            m_pStream->duplex = lpDevMode->dmDuplex;
    }
    if (d.pdf && !d.docStarted)
        d.pdf->setPageLayout(LayoutFor(d.paperW, d.paperH));
    else if (d.printer && !d.docStarted)
        d.printer->setPageLayout(LayoutFor(d.paperW, d.paperH));
    PaperRects(d);
    return TRUE;
}
