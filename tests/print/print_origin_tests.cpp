// Where labels land on the paper: the page setup's paper and margins, chosen in its dialog and
// read back by it, and a sheet of labels printed through the private CUPS server's PDF queue.
// The first and the last label's corner mark, found at 288 dpi, lies within half a point of the
// place the margins and the gaps give.
#include "pxpaperdialogs.h"
#include "pxtabpageview.h"
#include "spoolerprinter.h"

#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"
#include "controls.h"
#include "geometry/founits.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "page/foprintsetup.h"
#include "print.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "uiscript.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
constexpr int kDpi = 288;
constexpr double kPxPerPt = kDpi / 72.0;
constexpr double kMarkMm = 4;

QString RunTool(const QString& prog, const QStringList& args, int* pnExit = nullptr)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(120000);
    if (pnExit)
        *pnExit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

CString g_strOriginQueue;
void UseOriginQueue(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(g_strOriginQueue);
}

// Prints the view's page straight to the private PDF queue and copies the job to strPdf once
// the queue is empty.
::testing::AssertionResult PrintToPdfQueue(CPXTabPageView& view, const QString& strPdf)
{
    const QString out = qEnvironmentVariable("QV_CUPS_DIR") + QStringLiteral("/out/qv-pdf.out");
    QFile::remove(out);
    g_strOriginQueue = u"qv-pdf";
    {
        ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &UseOriginQueue, nullptr);
        if (!view.PreparePrintState(1))
            return ::testing::AssertionFailure() << "the print did not start";
        view.OnFilePrintDirect();
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120000 && !RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty())
        QThread::msleep(50);
    if (!QFile::copy(out, strPdf))
        return ::testing::AssertionFailure() << "the queue wrote nothing";
    return ::testing::AssertionSuccess();
}

struct OriginCase {
    const char* pszPaper;  // a listed paper's name, else a size of the user's
    double dWidth, dHeight;  // millimetres
    double margins[4];  // left, top, right, bottom, millimetres
    int nColumns, nRows;
    double dGapX, dGapY;  // millimetres
};

const OriginCase kOriginCases[] = {
    {"A4", 210, 297, {10, 10, 10, 10}, 1, 1, 0, 0},
    {"A4", 210, 297, {10, 10, 10, 10}, 2, 7, 2.5, 0},
    {"A4", 210, 297, {4.5, 13, 20, 6}, 2, 7, 0, 1.5},
    {"A4", 210, 297, {7, 15, 7, 15}, 3, 10, 2.5, 0},
    {nullptr, 215.9, 279.4, {6.35, 12.7, 6.35, 12.7}, 1, 1, 0, 0},
    {nullptr, 215.9, 279.4, {4.8, 12.7, 4.8, 12.7}, 3, 10, 3.2, 0},
    {nullptr, 100, 150, {3, 5, 8, 2}, 2, 7, 2, 1},
    {nullptr, 100, 150, {0, 0, 0, 0}, 3, 10, 1, 0.5},
};

std::string Describe(const OriginCase& c)
{
    char sz[160];
    std::snprintf(sz, sizeof sz, "%s %gx%g mm, margins %g/%g/%g/%g, %d x %d", c.pszPaper ? c.pszPaper : "user size",
                  c.dWidth, c.dHeight, c.margins[0], c.margins[1], c.margins[2], c.margins[3], c.nColumns, c.nRows);
    return sz;
}

std::u16string Number(double d)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%g", d);
    return CString::FromUtf8(sz).GetString();
}

// The paper and the margins chosen in the page setup dialog, as a user does.
void ChoosePaper(CUiScript& script, const OriginCase& c)
{
    script.RunDialog([c](CDialog& d) {
        auto* pPapers = static_cast<CComboBox*>(d.GetDlgItem(AFX_IDC_PAPER));
        int nPaper = pPapers->GetCount() - 1;  // "User defined"
        if (c.pszPaper)
            nPaper = pPapers->FindStringExact(-1, CString::FromUtf8(c.pszPaper).GetString());
        ASSERT_GE(nPaper, 0) << c.pszPaper;
        pPapers->SetCurSel(nPaper);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(AFX_IDC_PAPER, CBN_SELCHANGE), 0);
        if (!c.pszPaper) {
            d.SetDlgItemText(AFX_IDC_PAPER_WIDTH, Number(c.dWidth).c_str());
            d.SetDlgItemText(AFX_IDC_PAPER_HEIGHT, Number(c.dHeight).c_str());
        }
        d.CheckRadioButton(AFX_IDC_PORTRAIT, AFX_IDC_LANDSCAPE, AFX_IDC_PORTRAIT);
        const UINT ids[4] = {AFX_IDC_MARGIN_LEFT, AFX_IDC_MARGIN_TOP, AFX_IDC_MARGIN_RIGHT, AFX_IDC_MARGIN_BOTTOM};
        for (int i = 0; i < 4; ++i)
            d.SetDlgItemText(static_cast<int>(ids[i]), Number(c.margins[i]).c_str());
        d.OnOK();
    });
}

// Ink of the page within the window, its top left corner (pixels); -1 without ink.
QPoint InkCorner(const QImage& page, const QRect& window)
{
    int nLeft = -1, nTop = -1;
    const QRect r = window.intersected(page.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* line = page.constScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            if (line[x] < 128) {
                if (nTop < 0)
                    nTop = y;
                if (nLeft < 0 || x < nLeft)
                    nLeft = x;
            }
    }
    return QPoint(nLeft, nTop);
}

class PrintedOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(PrintedOrigin, TheFirstAndLastLabelStartWhereTheMarginsAndGapsPutThem)
{
    const OriginCase& c = GetParam();
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    for (const char* tool : {"pdfinfo", "pdftoppm", "lpstat"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    InstallSpoolerAppPrinter();
    FOGetAppPrinter().SelectPrinter(nullptr, nullptr);  // the default queue, whatever an earlier job chose
    struct RestorePrinter {
        ~RestorePrinter() { FOSetAppPrinter(nullptr); }
    } restore;
    TempFolder tmp;

    CExtTabModelManager tmpl;
    tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectPageCount;
    tmpl.GetTemplateProperty().PageCount = c.nColumns * c.nRows;
    tmpl.SetCurrentPageIndex(-1);
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(CString()));
    pPage->SetPageLayoutMode(0);
    pPage->UpdatePageFromPrinter();
    tmpl.SetCurrentPageIndex(0);
    CPXTabPageView view;
    view.SetTemplateModel(&tmpl);
    view.SetPageModel(pPage);
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        ChoosePaper(script, c);
        ASSERT_TRUE(PXRunPageSetup(tmpl, pPage, nullptr));
        // Opened again, the dialog shows the margins and the paper it was given.
        script.RunDialog([c](CDialog& d) {
            const UINT ids[4] = {AFX_IDC_MARGIN_LEFT, AFX_IDC_MARGIN_TOP, AFX_IDC_MARGIN_RIGHT, AFX_IDC_MARGIN_BOTTOM};
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(std::strtod(d.GetDlgItemText(static_cast<int>(ids[i])).ToUtf8().c_str(), nullptr),
                            c.margins[i], 0.001)
                    << "margin " << i;
            if (!c.pszPaper) {
                EXPECT_NEAR(std::strtod(d.GetDlgItemText(AFX_IDC_PAPER_WIDTH).ToUtf8().c_str(), nullptr), c.dWidth, 0.11);
                EXPECT_NEAR(std::strtod(d.GetDlgItemText(AFX_IDC_PAPER_HEIGHT).ToUtf8().c_str(), nullptr), c.dHeight, 0.11);
            }
            d.EndDialog(IDCANCEL);
        });
        PXRunPageSetup(tmpl, pPage, nullptr);
        EXPECT_EQ(script.Pending(), 0u);
    }

    // The label: as large as the room between the margins takes the grid, a little less.
    double dPerMm = 1;  // logical units a millimetre
    pPage->UnitToLogicalUnzoomed(FO_UNIT_MILLIMETER, dPerMm, 0);
    const double dRoomX = c.dWidth - c.margins[0] - c.margins[2], dRoomY = c.dHeight - c.margins[1] - c.margins[3];
    const int w = static_cast<int>(((dRoomX - (c.nColumns - 1) * c.dGapX) / c.nColumns - 1) * dPerMm);
    const int h = static_cast<int>(((dRoomY - (c.nRows - 1) * c.dGapY) / c.nRows - 1) * dPerMm);
    pPage->SetCanvasSize(CRect(0, 0, w, h));
    // The gaps in the page's own unit, as the Repetition dialog keeps them.
    double dGapX = c.dGapX * dPerMm, dGapY = c.dGapY * dPerMm;
    pPage->LogicalToUnitUnzoomed(pPage->GetMeasureUnitValue(), dGapX, 0);
    pPage->LogicalToUnitUnzoomed(pPage->GetMeasureUnitValue(), dGapY, 1);
    pPage->GetPageProperty().HorizontalGap = dGapX;
    pPage->GetPageProperty().VerticalGap = dGapY;
    const int nMark = static_cast<int>(kMarkMm * dPerMm);
    CFODrawShape* pMark = pPage->AddNewShape(2, CRect(0, 0, nMark, nMark));
    ASSERT_NE(pMark, nullptr);
    pMark->SetCaption(CString());
    pMark->SetBrushType(1);
    pMark->SetBkColor(RGB(0, 0, 0));
    pMark->SetPropBool(P_ID_NULL_PEN, TRUE);

    // Printed to the PDF queue.
    const QString strPdf = QString::fromStdString(tmp / "job.pdf");
    ASSERT_TRUE(PrintToPdfQueue(view, strPdf));

    // One sheet of the paper's size.
    const QString info = RunTool(QStringLiteral("pdfinfo"), {strPdf});
    ASSERT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), c.dWidth * kPtPerMm, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), c.dHeight * kPtPerMm, 1.0);

    const std::string strStem = tmp / "sheet";
    int nExit = 0;
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), strPdf, QString::fromStdString(strStem)},
            &nExit);
    ASSERT_EQ(nExit, 0);
    const QImage sheet = QImage(QString::fromStdString(strStem + ".pgm")).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(sheet.isNull());

    // The cell step: the label's printed size and the gap.
    const double dLabelX = w / dPerMm, dLabelY = h / dPerMm;
    for (const auto& [nColumn, nRow] : {std::pair{0, 0}, std::pair{c.nColumns - 1, c.nRows - 1}}) {
        SCOPED_TRACE(Describe(c) + ", cell " + std::to_string(nColumn) + "," + std::to_string(nRow));
        const double dX = (c.margins[0] + nColumn * (dLabelX + c.dGapX)) * kPtPerMm;
        const double dY = (c.margins[1] + nRow * (dLabelY + c.dGapY)) * kPtPerMm;
        const double dReach = 6;  // points around the place where the mark is looked for
        const QRect window(static_cast<int>((dX - dReach) * kPxPerPt), static_cast<int>((dY - dReach) * kPxPerPt),
                           static_cast<int>(2 * dReach * kPxPerPt), static_cast<int>(2 * dReach * kPxPerPt));
        const QPoint corner = InkCorner(sheet, window);
        ASSERT_GE(corner.x(), 0) << "no mark within " << dReach << " pt of (" << dX << ", " << dY << ") pt";
        EXPECT_NEAR(corner.x() / kPxPerPt, dX, 0.5);
        EXPECT_NEAR(corner.y() / kPxPerPt, dY, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(PapersMarginsLayouts, PrintedOrigin, ::testing::ValuesIn(kOriginCases),
                         [](const ::testing::TestParamInfo<OriginCase>& info) {
                             const OriginCase& c = info.param;
                             return std::string(c.pszPaper ? c.pszPaper : c.dWidth > 200 ? "Letter" : "User") + "_" +
                                    std::to_string(c.nColumns) + "x" + std::to_string(c.nRows) + "_" +
                                    std::to_string(info.index);
                         });


// A user size typed once and the dialog opened and confirmed again and again shows the same size
// each time, as the printer is sent it (to the tenth of a millimetre), and margins typed on a page
// measured in inches stay to the hundredth; a listed paper picked shows its own size in the greyed
// fields, not the user size typed before.
TEST(PageSetupRoundTrip, TheSizeShownStaysWhatWasTypedAndAListedPaperShowsItsOwn)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    InstallSpoolerAppPrinter();
    FOGetAppPrinter().SelectPrinter(nullptr, nullptr);
    struct RestorePrinter {
        ~RestorePrinter() { FOSetAppPrinter(nullptr); }
    } restore;
    const auto field = [](CDialog& d, UINT nID) {
        return std::strtod(d.GetDlgItemText(static_cast<int>(nID)).ToUtf8().c_str(), nullptr);
    };
    struct Size {
        double dWidth, dHeight;
        DWORD nUnits;    // the page's own measure
        double dMargin;  // each margin typed, mm; 0 for those shown
    };
    const DWORD kMm = FO_PSD_INHUNDREDTHSOFMILLIMETERS, kInch = FO_PSD_INTHOUSANDTHSOFINCHES;
    const Size sizes[] = {
        {200, 300, kMm, 0}, {210, 297, kMm, 0}, {100, 150, kMm, 0}, {215.9, 279.4, kMm, 0}, {33.3, 66.7, kMm, 0},
        // Hundredths are rounded to the device mode's tenths of a millimetre, down and up.
        {100.04, 150.06, kMm, 0}, {120.06, 180.04, kMm, 0},
        {100, 150, kInch, 25.4},  // an inch exactly: 1000 thousandths, not one less
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.dWidth) + " x " + std::to_string(size.dHeight) + " in " + std::to_string(size.nUnits));
        CExtTabModelManager tmpl;
        tmpl.SetCurrentPageIndex(-1);
        auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(CString()));
        pPage->UpdatePageFromPrinter();
        pPage->SetPageSetupUnits(size.nUnits);
        tmpl.SetCurrentPageIndex(0);
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([size](CDialog& d) {
            auto* pPapers = static_cast<CComboBox*>(d.GetDlgItem(AFX_IDC_PAPER));
            pPapers->SetCurSel(pPapers->GetCount() - 1);  // "User defined"
            d.SendMessage(WM_COMMAND, MAKEWPARAM(AFX_IDC_PAPER, CBN_SELCHANGE), 0);
            d.SetDlgItemText(AFX_IDC_PAPER_WIDTH, Number(size.dWidth).c_str());
            d.SetDlgItemText(AFX_IDC_PAPER_HEIGHT, Number(size.dHeight).c_str());
            d.CheckRadioButton(AFX_IDC_PORTRAIT, AFX_IDC_LANDSCAPE, AFX_IDC_PORTRAIT);
            if (size.dMargin > 0)
                for (UINT nID : {AFX_IDC_MARGIN_LEFT, AFX_IDC_MARGIN_TOP, AFX_IDC_MARGIN_RIGHT, AFX_IDC_MARGIN_BOTTOM})
                    d.SetDlgItemText(static_cast<int>(nID), Number(size.dMargin).c_str());
            d.OnOK();
        });
        ASSERT_TRUE(PXRunPageSetup(tmpl, pPage, nullptr));
        {
            // The printer is sent the paper in tenths of a millimetre, to the nearest.
            FOPageSetupRecord record;
            pPage->GetPrintSettings(record);
            const FODevMode dm(record.hDevMode);
            EXPECT_EQ(dm.GetPaperSize(), FO_DMPAPER_USER);
            EXPECT_EQ(dm.GetPaperWidth(), std::lround(size.dWidth * 10));
            EXPECT_EQ(dm.GetPaperLength(), std::lround(size.dHeight * 10));
            FOFreePrinterBlock(record.hDevMode);
            FOFreePrinterBlock(record.hDevNames);
        }
        for (int nTrip = 1; nTrip <= 3; ++nTrip) {
            script.RunDialog([&, nTrip](CDialog& d) {
                EXPECT_NEAR(field(d, AFX_IDC_PAPER_WIDTH), std::round(size.dWidth * 10) / 10, 0.001) << "trip " << nTrip;
                EXPECT_NEAR(field(d, AFX_IDC_PAPER_HEIGHT), std::round(size.dHeight * 10) / 10, 0.001) << "trip " << nTrip;
                if (size.dMargin > 0)
                    for (UINT nID : {AFX_IDC_MARGIN_LEFT, AFX_IDC_MARGIN_TOP, AFX_IDC_MARGIN_RIGHT, AFX_IDC_MARGIN_BOTTOM})
                        EXPECT_NEAR(field(d, nID), size.dMargin, 0.001) << "trip " << nTrip;
                d.OnOK();
            });
            PXRunPageSetup(tmpl, pPage, nullptr);
        }
        script.RunDialog([&](CDialog& d) {
            auto* pPapers = static_cast<CComboBox*>(d.GetDlgItem(AFX_IDC_PAPER));
            const int nA4 = pPapers->FindStringExact(-1, u"A4");
            ASSERT_GE(nA4, 0);
            pPapers->SetCurSel(nA4);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(AFX_IDC_PAPER, CBN_SELCHANGE), 0);
            EXPECT_FALSE(d.GetDlgItem(AFX_IDC_PAPER_WIDTH)->IsWindowEnabled());
            EXPECT_NEAR(field(d, AFX_IDC_PAPER_WIDTH), 210, 0.001);
            EXPECT_NEAR(field(d, AFX_IDC_PAPER_HEIGHT), 297, 0.001);
            d.EndDialog(IDCANCEL);
        });
        PXRunPageSetup(tmpl, pPage, nullptr);
        EXPECT_EQ(script.Pending(), 0u);
    }
}

}  // namespace

namespace {

// The first row of the image with ink between the columns; -1 without ink.
int FirstInkRow(const QImage& image, int x0, int x1)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x <= x1 && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return -1;
}

// A header and a footer shape made in band editing, as the designer makes them, are shown on the
// page in layout mode where the paper puts them: the header in the top margin, the footer in the
// bottom margin.
TEST(PrintedBands, HeaderAndFooterLandOnPaperWhereTheScreenShowsThem)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    for (const char* tool : {"pdftoppm", "lpstat"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    InstallSpoolerAppPrinter();
    FOGetAppPrinter().SelectPrinter(nullptr, nullptr);
    struct RestorePrinter {
        ~RestorePrinter() { FOSetAppPrinter(nullptr); }
    } restore;
    TempFolder tmp;
    const OriginCase c{"A4", 210, 297, {10, 20, 10, 30}, 1, 1, 0, 0};
    CExtTabModelManager tmpl;
    tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectPageCount;
    tmpl.GetTemplateProperty().PageCount = 1;
    tmpl.SetCurrentPageIndex(-1);
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(CString()));
    pPage->UpdatePageFromPrinter();
    tmpl.SetCurrentPageIndex(0);
    CPXTabPageView view;
    view.SetTemplateModel(&tmpl);
    view.SetPageModel(pPage);
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        ChoosePaper(script, c);
        ASSERT_TRUE(PXRunPageSetup(tmpl, pPage, nullptr));
    }
    pPage->SetPagesAcrossAndUpdate(1, 1);
    double dPerMm = 1;
    pPage->UnitToLogicalUnzoomed(FO_UNIT_MILLIMETER, dPerMm, 0);
    const auto mm = [&](double d) { return static_cast<int>(d * dPerMm); };
    const auto add = [&](int nLeft) {
        CFODrawShape* pShape = pPage->AddNewShape(2, CRect(mm(nLeft), mm(5), mm(nLeft + 20), mm(10)));
        ASSERT_NE(pShape, nullptr);
        pShape->SetCaption(CString());
        pShape->SetBrushType(1);
        pShape->SetBkColor(RGB(0, 0, 0));
        pShape->SetPropBool(P_ID_NULL_PEN, TRUE);
    };
    // Each 5 mm below the top of its band's zone; the header at x 20 mm, the footer at x 60 mm.
    const int nNotify = 1;
    pPage->BeginEditHeader();
    add(20);
    pPage->EndEditHeader(&nNotify);
    pPage->BeginEditFooter();
    add(60);
    pPage->EndEditFooter(&nNotify);
    pPage->GetPageProperty().m_bHeaderBand = 1;
    pPage->GetPageProperty().m_bFooterBand = 1;
    ASSERT_EQ(pPage->GetPageLayoutMode(), 1);

    // On screen, with room above and below the page; rows in millimetres from the paper's top.
    const int nRoom = mm(40);
    const CRect rcPage = pPage->GetCanvasRect();
    CImageDC screen(rcPage.right + 10, rcPage.bottom + 2 * nRoom);
    screen.SetViewportOrg(0, nRoom);
    pPage->DrawAfterShapes(&screen, CRect(0, -nRoom, rcPage.right, rcPage.bottom + nRoom));
    const auto onScreen = [&](int nLeft) {
        const int y = FirstInkRow(*screen.GetImage(), mm(nLeft + 5), mm(nLeft + 15));
        return y < 0 ? -1.0 : (y - nRoom) / dPerMm + c.margins[1];
    };

    const QString strPdf = QString::fromStdString(tmp / "job.pdf");
    ASSERT_TRUE(PrintToPdfQueue(view, strPdf));
    const std::string strStem = tmp / "sheet";
    int nExit = 0;
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), strPdf, QString::fromStdString(strStem)},
            &nExit);
    ASSERT_EQ(nExit, 0);
    const QImage sheet = QImage(QString::fromStdString(strStem + ".pgm")).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(sheet.isNull());
    const double dPxPerMm = kPxPerPt * kPtPerMm;
    const auto onPaper = [&](int nLeft) {
        const int y = FirstInkRow(sheet, static_cast<int>((nLeft + 5) * dPxPerMm), static_cast<int>((nLeft + 15) * dPxPerMm));
        return y < 0 ? -1.0 : y / dPxPerMm;
    };

    struct Band {
        const char* pszName;
        int nLeft;
        double dPaperTop;  // millimetres from the paper's top
    };
    for (const Band& band : {Band{"header", 20, 5}, Band{"footer", 60, 297 - 30 + 5}}) {
        SCOPED_TRACE(band.pszName);
        EXPECT_NEAR(onPaper(band.nLeft), band.dPaperTop, 0.5);
        EXPECT_NEAR(onScreen(band.nLeft), band.dPaperTop, 0.5);
    }
}

}  // namespace
