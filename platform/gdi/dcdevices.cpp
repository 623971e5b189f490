// The concrete DCs: image, PDF file, printer and recording.
#include "gdi_p.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

using namespace gdi;

IMPLEMENT_DYNAMIC(CImageDC, CDC)
IMPLEMENT_DYNAMIC(CPdfDC, CDC)
IMPLEMENT_DYNAMIC(CPrinterDC, CDC)
IMPLEMENT_DYNAMIC(CRecordingDC, CImageDC)

CImageDC::CImageDC(int nWidth, int nHeight, int nDpi, COLORREF crFill)
{
    CreateCompatibleDC(nullptr);
    m_impl->dpiX = m_impl->dpiY = nDpi > 0 ? nDpi : 96;
    if (m_bitmap.CreateBitmap(std::max(nWidth, 1), std::max(nHeight, 1), 1, 32, nullptr)) {
        m_bitmap.GetImage()->fill(ToRgb(crFill) | 0xFF000000u);
        SelectObject(&m_bitmap);
    }
}

CRecordingDC::CRecordingDC(int nWidth, int nHeight, int nDpi) : CImageDC(nWidth, nHeight, nDpi)
{
    EnableRecording();
}

// ---------------------------------------------------------------------------------------
// Paged devices

namespace {

QPageLayout LayoutFor(int w, int h)
{
    const bool landscape = w > h;
    const QSizeF portrait(std::min(w, h) / 10.0, std::max(w, h) / 10.0);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void PaperRects(DCImpl& d)
{
    if (d.printer) {
        const QRectF page = d.printer->pageRect(QPrinter::DevicePixel);
        const QRectF paper = d.printer->paperRect(QPrinter::DevicePixel);
        d.pageRect = QRect(0, 0, qRound(page.width()), qRound(page.height()));
        d.paperRect = QRect(qRound(paper.left() - page.left()), qRound(paper.top() - page.top()),
                            qRound(paper.width()), qRound(paper.height()));
    } else {
        d.pageRect = QRect(0, 0, MulDiv(d.paperW, d.dpiX, 254), MulDiv(d.paperH, d.dpiY, 254));
        d.paperRect = d.pageRect;
    }
}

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
        if (d.pdf)
            d.pdf->setPageLayout(LayoutFor(d.paperW, d.paperH));
        if (!dev->newPage())
            return -1;
    }
    d.pageStarted = true;
    d.appliedClip = -1;
    return 1;
}

int FinishPage(DCImpl& d)
{
    if (!d.pageStarted)
        return -1;
    d.pageStarted = false;
    ++d.pagesDone;
    return 1;
}

int FinishDoc(DCImpl& d)
{
    if (!d.docStarted)
        return -1;
    if (d.pageStarted)
        FinishPage(d);
    const bool ok = d.painter.end();
    d.docStarted = false;
    return ok ? 1 : -1;
}

}  // namespace

CPdfDC::CPdfDC() = default;

CPdfDC::~CPdfDC()
{
    if (m_impl->docStarted)
        EndDoc();
}

BOOL CPdfDC::Create(LPCTSTR lpszFileName, int nPaperWidth, int nPaperHeight, int nDpi)
{
    GdiEnsureApplication();
    DCImpl& d = *m_impl;
    if (d.type != DeviceType::None || !lpszFileName || nPaperWidth <= 0 || nPaperHeight <= 0 || nDpi <= 0 ||
        nDpi > 4800)
        return FALSE;
    d.outputPath = ToQ(lpszFileName);
    d.pdf = std::make_unique<QPdfWriter>(d.outputPath);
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
    d.painter.end();
    d.docStarted = false;
    d.pageStarted = false;
    if (!d.outputPath.isEmpty())
        QFile::remove(d.outputPath);
    return 1;
}

CPrinterDC::CPrinterDC() = default;

CPrinterDC::~CPrinterDC()
{
    if (m_impl->docStarted)
        EndDoc();
}

BOOL CPrinterDC::Create(LPCTSTR lpszPrinterName, int nPaperWidth, int nPaperHeight, int nDpi,
                        LPCTSTR lpszOutputFile, int nCopies)
{
    GdiEnsureApplication();
    DCImpl& d = *m_impl;
    if (d.type != DeviceType::None || nPaperWidth <= 0 || nPaperHeight <= 0 || nDpi <= 0 || nDpi > 4800)
        return FALSE;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (lpszOutputFile && *lpszOutputFile) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(ToQ(lpszOutputFile));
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
    d.dpiX = d.dpiY = d.printer->resolution();
    PaperRects(d);
    m_bPrinting = TRUE;
    return TRUE;
}

int CPrinterDC::StartDoc(LPCTSTR lpszDocName) { return BeginDoc(*m_impl, lpszDocName); }
int CPrinterDC::StartDoc(const DOCINFO* di) { return StartDoc(di ? di->lpszDocName : nullptr); }
int CPrinterDC::StartPage() { return BeginPage(*m_impl); }
int CPrinterDC::EndPage() { return FinishPage(*m_impl); }
int CPrinterDC::EndDoc() { return FinishDoc(*m_impl); }

int CPrinterDC::AbortDoc()
{
    DCImpl& d = *m_impl;
    if (!d.docStarted)
        return -1;
    if (d.printer)
        d.printer->abort();
    d.painter.end();
    d.docStarted = false;
    d.pageStarted = false;
    return 1;
}
