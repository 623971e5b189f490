// Barcodes printed through the print view to the private CUPS server's PDF and PostScript
// queues, in page layout and in a 2 x 7 label layout: every symbol of every page, rasterised at
// 300 dpi, reads back as its record's value.
#include "pxtabpageview.h"

#include "../support/tempfolder.h"
#include "barcode/pxbarcodeshapeex.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "print.h"
#include "spoolerprinter.h"
#include "property/fopropids.h"

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Check digits: GS1 (weights 3 and 1 from the right) and Deutsche Post (4 and 9 from the left).
std::string Gs1(const std::string& d)
{
    int sum = 0;
    for (std::size_t i = 0; i < d.size(); ++i)
        sum += (d[d.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return d + static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string Post(const std::string& d)
{
    int sum = 0;
    for (std::size_t i = 0; i < d.size(); ++i)
        sum += (d[i] - '0') * (i % 2 == 0 ? 4 : 9);
    return d + static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string Replaced(std::string s, char from, char to)
{
    for (char& c : s)
        if (c == from)
            c = to;
    return s;
}

std::string Without(std::string s, const char* pszChars)
{
    std::string out;
    for (char c : s)
        if (!std::strchr(pszChars, c))
            out += c;
    return out;
}

// What a reader gives for a value.
enum class Read { Same, UpcE, Gs1, Gs1AddOn, Leit, Ident, Codabar, Plain, Parens, Ean14, Nve, Primary, Maxi };

struct PrintedRow {
    int nSymbologyId;  // 0: the zint symbology alone
    int nZint;
    const char* pszValue;  // '@' becomes the record's digit
    Read read;
    bool bSquare = false;  // a matrix symbol: a square slot
};

const PrintedRow kRows[] = {
    {2, BARCODE_C25INTER, "8765432@", Read::Same},
    {6, BARCODE_ITF14, "987654321012@", Read::Gs1},
    {7, BARCODE_DPLEIT, "987654321@", Read::Leit},
    {8, BARCODE_DPIDENT, "987654321@", Read::Ident},
    {9, BARCODE_UPCA, "7252727027@", Read::Gs1},
    {10, BARCODE_UPCA, "7252727027@+12", Read::Gs1AddOn},
    {12, BARCODE_UPCE, "1123456", Read::UpcE},
    {17, BARCODE_EANX, "765432@", Read::Gs1},
    {19, BARCODE_EANX, "765432@+54321", Read::Gs1AddOn},
    {20, BARCODE_EANX, "21098765432@", Read::Gs1},
    {21, BARCODE_EANX, "21098765432@+21", Read::Gs1AddOn},
    {22, BARCODE_EANX, "21098765432@+54321", Read::Gs1AddOn},
    {25, BARCODE_ISBNX, "9789876543217", Read::Same},
    {26, BARCODE_CODE39, "CODE39-@", Read::Same},
    {30, BARCODE_LOGMARS, "987654321@", Read::Same},
    {45, BARCODE_CODABAR, "D76543@C", Read::Codabar},
    {28, BARCODE_CODE93, "987654321@", Read::Same},
    {32, BARCODE_CODE128, "Order @-17", Read::Same},
    {34, BARCODE_GS1_128, "[01]98898765432106[3202]01234@[15]991231", Read::Plain},
    {35, BARCODE_EAN14, "13987654321@", Read::Ean14},
    {36, BARCODE_NVE18, "9876543210123456@", Read::Nve},
    {37, BARCODE_DBAR_OMN, "987654321012@", Read::Gs1},
    {39, BARCODE_DBAR_EXP, "[01]98898765432106[3202]01234@[15]991231", Read::Parens},
    {54, BARCODE_DBAR_EXPSTK, "[01]90614141000015[3202]00015@", Read::Parens},
    {52, BARCODE_DBAR_STK, "006141419999@", Read::Gs1},
    {53, BARCODE_DBAR_OMNSTK, "006141419999@", Read::Gs1},
    {49, BARCODE_PDF417, "PDF 417 record @", Read::Same},
    {76, BARCODE_DATAMATRIX, "Data Matrix @", Read::Same, true},
    {77, BARCODE_QRCODE, "Name @ Berg", Read::Same, true},
    {78, BARCODE_MICROQR, "987654321@", Read::Same, true},
    {27, BARCODE_EXCODE39, "Code 39e @", Read::Same},
    {80, BARCODE_AZTEC, "Aztec @", Read::Same, true},
    {79, BARCODE_MAXICODE, "987654321012345++987654321@", Read::Maxi, true},
    {0, BARCODE_EANX_CC, "33123456789@++[99]1234-abcd", Read::Primary},
    {0, BARCODE_UPCA_CC, "7252727027@++[99]1234-abcd", Read::Primary},
};
constexpr int kRowCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

std::string ValueOf(const PrintedRow& row, int nRecord)
{
    return Replaced(row.pszValue, '@', static_cast<char>('0' + nRecord % 10));
}

std::string Expected(const PrintedRow& row, int nRecord)
{
    const std::string v = ValueOf(row, nRecord);
    const std::size_t nPlus = v.find('+');
    switch (row.read) {
    case Read::Same: return v;
    case Read::UpcE: return v + Gs1(v.substr(0, 6) + "0000" + v.substr(6)).back();  // last digit 5 to 9
    case Read::Gs1: return Gs1(v);
    case Read::Gs1AddOn: return Gs1(v.substr(0, nPlus)) + " " + v.substr(nPlus + 1);
    case Read::Leit: return Post("000" + v);
    case Read::Ident: return Post("0" + v);
    case Read::Codabar: return v.substr(1, v.size() - 2);
    case Read::Plain: return Without(v, "[]");
    case Read::Parens: return Replaced(Replaced(v, '[', '('), ']', ')');
    case Read::Ean14: return "01" + Gs1("0" + v);
    case Read::Nve: return "00" + Gs1(v);
    case Read::Primary: return Gs1(v.substr(0, nPlus));
    case Read::Maxi: return v.substr(nPlus + 2);  // the secondary message holds the data
    }
    return v;
}

// zxing over one slot of a page; the EAN add-ons are read with their main symbol.
std::string DecodeSlot(const QImage& gray, const QRect& slot, bool bPure)
{
    const QImage part = gray.copy(slot.intersected(gray.rect()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    hints.setIsPure(bPure);
    hints.setTryCode39ExtendedMode(true);
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
    const ZXing::Result r =
        ZXing::ReadBarcode(ZXing::ImageView(part.constBits(), part.width(), part.height(), ZXing::ImageFormat::Lum,
                                            static_cast<int>(part.bytesPerLine())),
                           hints);
    return r.isValid() ? ZXing::TextUtfEncoding::ToUtf8(r.text()) : std::string();
}

QString Run(const QString& prog, const QStringList& args, int* pnExit = nullptr)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(120000);
    if (pnExit)
        *pnExit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

CString g_strQueue;
void UseQueue(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(g_strQueue);
}

// Slots of a layout page in logical units, from the first of two markers in its top left
// corner; the second, kMarkerStep to the right, gives the printed size of a unit.
constexpr int kMarker = 12;
constexpr int kMarkerStep = 120;
struct Slot {
    int nRow;  // into kRows
    CRect rc;  // relative to the marker's corner
};

// A template over a data file of one column per row of the table, with its layout pages: each
// page holds the corner marker and its places' barcodes bound to their columns.
class BarcodeJob {
public:
    BarcodeJob(const TempFolder& tmp, int nRecords) : m_nRecords(nRecords)
    {
        std::string csv;
        for (int i = 0; i < kRowCount; ++i)
            csv += (i ? "," : "") + std::string("S") + std::to_string(i);
        csv += "\n";
        for (int r = 1; r <= nRecords; ++r) {
            for (int i = 0; i < kRowCount; ++i)
                csv += (i ? "," : "") + ValueOf(kRows[i], r);
            csv += "\n";
        }
        const std::string strCsv = tmp / "records.csv";
        WriteText(strCsv, csv);
        m_bOpen = m_tmpl.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(strCsv)) == 1;
        m_tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    }

    bool IsOpen() const { return m_bOpen; }
    CExtTabModelManager& Template() { return m_tmpl; }

    // A layout page whose canvas is the part of the printable area: page layout takes all of
    // it, labels a column and row of the grid.
    CExtTabModel* AddPage(int nColumns, int nRows, const std::vector<Slot>& places)
    {
        m_tmpl.SetCurrentPageIndex(-1);
        auto* pPage = static_cast<CExtTabModel*>(m_tmpl.NewPage(CString()));
        pPage->SetPageLayoutMode(nColumns * nRows > 1 ? 0 : 1);
        pPage->UpdatePageFromPrinter();
        RECT rc{};
        pPage->GetPageMargins(&rc);
        const CRect canvas(rc.left, rc.top, rc.left + (rc.right - rc.left) / nColumns,
                           rc.top + (rc.bottom - rc.top) / nRows);
        pPage->SetCanvasSize(canvas);
        m_cell = canvas.Size();
        const CPoint o(canvas.left + 6, canvas.top + 6);
        for (int x : {0, kMarkerStep}) {
            CFODrawShape* pMarker = pPage->AddNewShape(2, CRect(o.x + x, o.y, o.x + x + kMarker, o.y + kMarker));
            if (!pMarker)
                return nullptr;
            pMarker->SetCaption(CString());
            pMarker->SetBrushType(1);
            pMarker->SetBkColor(RGB(0, 0, 0));
            pMarker->SetLineColor(RGB(0, 0, 0));
        }
        for (const Slot& s : places) {
            ExtTabPendingShape& pending = pPage->GetPending();
            pending.bPending = 1;
            pending.nBindKind = kBindField;
            pending.strBindName = CString::FromUtf8("S" + std::to_string(s.nRow));
            CRect r = s.rc;
            r.OffsetRect(o);
            auto* pShape = dynamic_cast<CPXBarcodeShapeEx*>(pPage->AddNewShape(CPXBarcodeShapeEx::kTypeId, r));
            if (!pShape)
                return nullptr;
            const PrintedRow& row = kRows[s.nRow];
            if (row.nSymbologyId)
                pShape->SetSymbologyById(row.nSymbologyId);
            else
                pShape->GetRenderer().SetSymbology(row.nZint);
            pShape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
        }
        m_pages.push_back(places);
        return pPage;
    }

    // Prints every record to the queue and gives the job as PDF (PostScript through ps2pdf).
    bool Print(const QString& queue, const std::string& strPdf, std::string& strError)
    {
        const QString out = qEnvironmentVariable("QV_CUPS_DIR") + QStringLiteral("/out/") + queue + QStringLiteral(".out");
        QFile::remove(out);
        {
            m_tmpl.SetCurrentPageIndex(0);
            CPXTabPageView view;
            view.SetTemplateModel(&m_tmpl);
            view.SetPageModel(m_tmpl.GetTemplatePage(0));
            g_strQueue = CString::FromUtf8(queue.toStdString());
            AfxSetPrintJobConfigure(&UseQueue);
            const BOOL bPrepared = view.PreparePrintState(1);
            if (bPrepared)
                view.OnFilePrintDirect();
            AfxSetPrintJobConfigure(nullptr);
            if (!bPrepared) {
                strError = "the job selects no records";
                return false;
            }
        }
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 120000 && !Run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}).trimmed().isEmpty())
            QThread::msleep(100);
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly) || f.size() == 0) {
            strError = "the queue wrote nothing";
            return false;
        }
        const QByteArray head = f.read(4);
        f.close();
        int nExit = 0;
        if (head == "%PDF")
            return QFile::copy(out, QString::fromStdString(strPdf));
        Run(QStringLiteral("ps2pdf"), {out, QString::fromStdString(strPdf)}, &nExit);
        if (nExit != 0)
            strError = "ps2pdf failed";
        return nExit == 0;
    }

    // Every slot of every filled cell of the printed pages, read back at 300 dpi. Pages come as
    // the job prints them: sheet by sheet, each sheet's layout pages in order.
    void CheckReadBack(const TempFolder& tmp, const std::string& strPdf, int nCellsPerSheet)
    {
        const int nSheets = (m_nRecords + nCellsPerSheet - 1) / nCellsPerSheet;
        const int nPages = nSheets * static_cast<int>(m_pages.size());
        const QString info = Run(QStringLiteral("pdfinfo"), {QString::fromStdString(strPdf)});
        ASSERT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(nPages)))) << info.toStdString();
        for (int p = 1; p <= nPages; ++p) {
            SCOPED_TRACE("page " + std::to_string(p));
            const std::string strStem = tmp / ("page-" + std::to_string(p));
            int nExit = 0;
            Run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                 QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"), QString::number(p),
                 QString::fromStdString(strPdf), QString::fromStdString(strStem)},
                &nExit);
            ASSERT_EQ(nExit, 0);
            const QString strPgm = QString::fromStdString(strStem + ".pgm");
            const QImage page = QImage(strPgm).convertToFormat(QImage::Format_Grayscale8);
            QFile::remove(strPgm);
            ASSERT_FALSE(page.isNull());
            const QPoint marker = FirstMarker(page);
            ASSERT_GE(marker.x(), 0) << "no marker on the page";
            const int nSecond = NextInk(page, marker + QPoint(2 * kMarker * 3, 6));
            ASSERT_GT(nSecond, marker.x()) << "no second marker on the page";
            // Pixels a unit.
            const double k = (nSecond - marker.x()) / static_cast<double>(kMarkerStep);
            const int nSheet = (p - 1) / static_cast<int>(m_pages.size());
            const std::vector<Slot>& places = m_pages[static_cast<std::size_t>((p - 1) % m_pages.size())];
            const int nColumns = nCellsPerSheet > 1 ? 2 : 1;
            for (int c = 0; c < nCellsPerSheet; ++c) {
                const int nRecord = nSheet * nCellsPerSheet + c + 1;
                if (nRecord > m_nRecords)
                    break;
                const QPoint cell(marker.x() + qRound((c % nColumns) * m_cell.cx * k),
                                  marker.y() + qRound((c / nColumns) * m_cell.cy * k));
                for (const Slot& s : places) {
                    const PrintedRow& row = kRows[s.nRow];
                    SCOPED_TRACE("record " + std::to_string(nRecord) + ", symbology " + std::to_string(row.nZint));
                    // The pure reader of MaxiCode wants the symbol alone; the others a quiet zone.
                    const bool bPure = row.read == Read::Maxi;
                    const int m = bPure ? 4 : 8;
                    const QRect rc(cell.x() + qRound((s.rc.left - m) * k), cell.y() + qRound((s.rc.top - m) * k),
                                   qRound((s.rc.Width() + 2 * m) * k), qRound((s.rc.Height() + 2 * m) * k));
                    const std::string text = DecodeSlot(page, rc, bPure);
                    const std::string want = Expected(row, nRecord);
                    if (row.read == Read::Maxi)
                        EXPECT_NE(text.find(want), std::string::npos) << text;
                    else
                        EXPECT_EQ(text, want);
                }
            }
        }
    }

private:
    // The top left corner of the topmost, leftmost ink: the first cell's marker.
    static QPoint FirstMarker(const QImage& page)
    {
        for (int y = 0; y < page.height(); ++y) {
            const uchar* line = page.constScanLine(y);
            for (int x = 0; x < page.width(); ++x)
                if (line[x] < 128)
                    return QPoint(x, y);
        }
        return QPoint(-1, -1);
    }
    // The first ink of the row from the point on, -1 for none.
    static int NextInk(const QImage& page, const QPoint& from)
    {
        if (from.y() < 0 || from.y() >= page.height())
            return -1;
        const uchar* line = page.constScanLine(from.y());
        for (int x = std::max(from.x(), 0); x < page.width(); ++x)
            if (line[x] < 128)
                return x;
        return -1;
    }

    int m_nRecords;
    bool m_bOpen = false;
    CSize m_cell;
    std::vector<std::vector<Slot>> m_pages;
    CExtTabModelManager m_tmpl;
};

bool HavePrintServer(std::string& strWhy)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("QV_CUPS_DIR")) {
        strWhy = "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
        return false;
    }
    for (const char* tool : {"ps2pdf", "pdfinfo", "pdftoppm", "lpstat"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            strWhy = std::string(tool) + " is not installed";
            return false;
        }
    return true;
}

struct Layout {
    const char* pszName;
    const char* pszQueue;
    bool bLabels;
    bool bTrays = false;  // the pages on the lower tray, printed two-sided
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.pszName; }

class PrintedBarcodes : public ::testing::TestWithParam<Layout> {};

// Page layout: every symbology on two layout pages, two records (also from a tray, two-sided). Labels: 2 x 7 cells of the
// sheet, two symbologies a label, one layout page per pair, three records (cells in both
// columns and on two rows).
TEST_P(PrintedBarcodes, EverySymbolReadsAsItsRecordsValue)
{
    const Layout& layout = GetParam();
    std::string strWhy;
    if (!HavePrintServer(strWhy))
        GTEST_SKIP() << strWhy;
    // The pages take the spooler's printer and its paper, as in the processor.
    InstallSpoolerAppPrinter();
    FOGetAppPrinter().SelectPrinter(nullptr, nullptr);  // the default queue, whatever an earlier job chose
    struct RestorePrinter {
        ~RestorePrinter() { FOSetAppPrinter(nullptr); }
    } restore;
    TempFolder tmp;
    BarcodeJob job(tmp, layout.bLabels ? 3 : 2);
    ASSERT_TRUE(job.IsOpen());
    if (layout.bLabels) {
        // A linear symbol beside a square one takes the room the square leaves.
        for (int i = 0; i < kRowCount; i += 2) {
            const bool bPair = i + 1 < kRowCount;
            const bool bRoomy = bPair && (kRows[i].bSquare || kRows[i + 1].bSquare);
            const auto width = [&](int n) { return kRows[n].bSquare ? 110 : bRoomy ? 236 : 172; };
            std::vector<Slot> places{{i, CRect(8, 16, 8 + width(i), 116)}};
            if (bPair) {
                const int x = places[0].rc.right + 16;
                places.push_back({i + 1, CRect(x, 16, x + width(i + 1), 116)});
            }
            ASSERT_NE(job.AddPage(2, 7, places), nullptr);
        }
    } else {
        std::vector<Slot> places;
        for (int i = 0; i < kRowCount; ++i) {
            const int n = i % 18;
            const CRect cell(8 + (n % 3) * 232, 16 + (n / 3) * 160, 0, 0);
            const int w = kRows[i].bSquare ? 110 : 222, h = 120;
            places.push_back({i, CRect(cell.left, cell.top, cell.left + w, cell.top + h)});
            if (n == 17 || i + 1 == kRowCount) {
                ASSERT_NE(job.AddPage(1, 1, places), nullptr);
                places.clear();
            }
        }
    }
    if (layout.bTrays) {
        job.Template().GetTemplateProperty().DuplexMode = 1;
        for (int i = 0; i < job.Template().GetPageCount(); ++i)
            job.Template().GetTemplatePage(i)->GetPageProperty().m_nPaperSource = 257;
    }
    const std::string strPdf = tmp / "job.pdf";
    std::string strError;
    ASSERT_TRUE(job.Print(QString::fromLatin1(layout.pszQueue), strPdf, strError)) << strError;
    job.CheckReadBack(tmp, strPdf, layout.bLabels ? 14 : 1);
}

INSTANTIATE_TEST_SUITE_P(Queues, PrintedBarcodes,
                         ::testing::Values(Layout{"PdfPages", "qv-pdf", false}, Layout{"PdfLabels", "qv-pdf", true},
                                           Layout{"PostScriptPages", "qv-ps", false},
                                           Layout{"PostScriptLabels", "qv-ps", true},
                                           Layout{"TraysTwoSidedPages", "qv-trays", false, true}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.pszName); });

}  // namespace
