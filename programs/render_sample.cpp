// Renders a template's first page for every record of its data source into PNG files.
//
//   render_sample [TEMPLATE] [OUTPUT_FOLDER] [--data CSV]
//   render_sample --make-sample TEMPLATE CSV
//   render_sample --make-library FOLDER CSV
//
// Without arguments it renders the bundled sample template (examples/sample.kbt with
// examples/sample.csv) into build/release/out. --make-sample writes the sample template anew,
// bound to the given data file. --make-library writes the stock templates of the template
// library, one folder per category, bound to the given data file.
//
// As in a print job, a run whose scripts keep being stopped at their limits (the third stopped
// script) ends with the reason and keeps nothing. QV_RENDER_SAMPLE_SCRIPT_LIMIT (milliseconds)
// sets the time limit of each script call in place of the 5 s of the script host.
#include "barcode/pxbarcodeshapeex.h"
#include "express/pxexpressbase.h"
#include "express/pxexpressmanager.h"
#include "gdiobj.h"
#include "geometry/founits.h"
#include "imageencode.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "page/foprintsetup.h"
#include "property/fopropids.h"
#include "public/vdpsource.h"
#include "shape/fodrawshape.h"
#include "vdp/fopbarcodeshape.h"
#include "sample_table.h"
#include "scripthost.h"
#include "sysfile.h"
#include "templatefile.h"

#include <QImage>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <future>
#include <string>
#include <utility>
#include <vector>

#ifndef QV_SOURCE_DIR
#define QV_SOURCE_DIR "."
#endif

namespace {

CString S(const std::string& s) { return CString::FromUtf8(s); }

int Fail(const std::string& message)
{
    std::fprintf(stderr, "render_sample: %s\n", message.c_str());
    return 1;
}

struct TextLine {
    const char16_t* pszCaption;
    int nTop;
    float fPointSize;
    int nWeight;
    COLORREF crText;
};

// The data file of the template's main source.
std::string MainDataFile(CExtTabModelManager& tmpl)
{
    const CLNVDPSource* pSource = tmpl.GetSourceManager().GetMainVDPSource();
    return pSource ? pSource->GetDataBase().strDbPath.ToUtf8() : std::string();
}

// The test's pause point between the first and the second page: the named pipe given in
// QV_RENDER_SAMPLE_PAUSE is read to its end, so that the data file can be changed meanwhile.
void PauseForTest()
{
    const char* pszPipe = std::getenv("QV_RENDER_SAMPLE_PAUSE");
    if (!pszPipe || !*pszPipe)
        return;
    const int fd = ::open(pszPipe, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buffer[64];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
}

// A barcode of the symbology bound to the data field.
bool AddBarcode(CExtTabModel* pPage, int nSymbologyId, const char16_t* pszField, const CRect& rect)
{
    ExtTabPendingShape& pending = pPage->GetPending();
    pending.bPending = 1;
    pending.nBindKind = kBindField;
    pending.strBindName = pszField;
    auto* pShape = dynamic_cast<CPXBarcodeShapeEx*>(pPage->AddNewShape(CPXBarcodeShapeEx::kTypeId, rect));
    if (!pShape)
        return false;
    pShape->SetSymbologyById(nSymbologyId);
    pShape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
    return true;
}

// The sample: one page with lines bound to fields of the data, a named expression and the
// record counters, a Code 128 of the order number and a QR Code of the name.
int MakeSample(const std::string& strTemplate, const std::string& strCsv)
{
    CExtTabModelManager tmpl;
    if (tmpl.GetSourceManager().AddNewVDPConnect(S(std::filesystem::absolute(strCsv).string())) != 1)
        return Fail("cannot open the data file " + strCsv + ": " + tmpl.GetSourceManager().GetLastError().ToUtf8());
    tmpl.GetTemplateProperty().DocTitle = u"Order confirmation";

    // "Greeting": an expression whose value format writes the sentence.
    auto* pGreeting = new CPXExpressBase;
    pGreeting->SetName(u"Greeting");
    pGreeting->GetValueFormat().m_strPrefix = u"Thank you for your order.";
    tmpl.GetExpressManager().SetExpression(u"Greeting", pGreeting);

    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Confirmation"));
    pPage->SetCanvasSize(CRect(0, 0, 640, 480));

    const TextLine lines[] = {
        {u"Dear [Name],", 24, 20.0f, 700, RGB(0, 0, 0)},
        {u"[Greeting]", 72, 14.0f, 400, RGB(0, 0, 0)},
        {u"Order [Order]: [Amount] EUR", 112, 14.0f, 400, RGB(0, 0, 0)},
        {u"Delivery to [City], [Country]", 152, 14.0f, 400, RGB(0, 0, 0)},
        {u"Record [RECORD_NR] of [RECORD_COUNT]", 264, 10.0f, 400, RGB(96, 96, 96)},
    };
    for (const TextLine& line : lines) {
        CFODrawShape* pShape = pPage->AddNewShape(2, CRect(32, line.nTop, 608, line.nTop + 36));
        if (!pShape)
            return Fail("cannot make the text shapes of the sample " + strTemplate);
        pShape->SetCaption(line.pszCaption);
        pShape->SetWithLabel(1);
        pShape->SetPropInt(P_ID_TEXT_HORZ, 0);
        pShape->SetPropInt(P_ID_TEXT_VERT, 1);
        pShape->SetPropFloat(P_ID_FONT_POINTSIZE, line.fPointSize);
        pShape->SetPropInt(P_ID_FONT_WEIGHT, line.nWeight);
        pShape->SetPropColor(P_ID_FONT_COLOR, line.crText);
        pShape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
    }
    if (!AddBarcode(pPage, 32, u"Order", CRect(32, 312, 352, 432)) ||
        !AddBarcode(pPage, 77, u"Name", CRect(448, 304, 592, 448)))
        return Fail("cannot make the barcodes of the sample " + strTemplate);
    if (!AddSampleTable(pPage))
        return Fail("cannot make the table of the sample " + strTemplate);
    // The data is named relative to the template, so that a copy of both finds its own.
    const std::filesystem::path data = std::filesystem::absolute(strCsv);
    const std::filesystem::path folder = std::filesystem::absolute(strTemplate).parent_path();
    tmpl.GetSourceManager().SetMainSourcePath(S(data.lexically_relative(folder).string()));
    if (!tmpl.SaveToFile(S(strTemplate)))
        return Fail("cannot write the template " + tmpl.GetFileError().ToUtf8());
    std::printf("Sample template written: %s\n", strTemplate.c_str());
    return 0;
}

// --- The template library

// A shape of a library label, placed in thousandths of its cell.
struct LibraryShape {
    int nKind;  // 0 text, else the barcode symbology id
    const char16_t* pszText;  // a text's caption, or a barcode's field ("=..." a fixed value)
    int nLeft, nTop, nRight, nBottom;
    float fPointSize;
    int nWeight;
};

struct LibraryTemplate {
    const char16_t* pszCategory;
    const char16_t* pszName;
    float fWidth, fHeight;  // the paper in millimetres
    std::vector<LibraryShape> shapes;
    // A sheet of labels, one record each: the label, the paper's margins and the gaps between
    // labels (mm), so that the print engine fits the labels the name says.
    float fLabelWidth = 0, fLabelHeight = 0, fMarginX = 0, fMarginY = 0, fGapX = 0, fGapY = 0;
};

const std::vector<LibraryTemplate>& LibraryTemplates()
{
    static const std::vector<LibraryTemplate> templates = {
        {u"Labels", u"Address labels 2 x 7 A4", 210.0f, 297.0f,
         {{0, u"[Name]", 80, 120, 960, 380, 12.0f, 700},
          {0, u"[City]", 80, 400, 960, 640, 10.0f, 400},
          {0, u"[Country]", 80, 660, 960, 900, 10.0f, 400}},
         98.0f, 38.0f, 5.0f, 10.0f, 2.0f, 0.0f},
        {u"Labels", u"Address labels 3 x 10 Letter", 215.9f, 279.4f,
         {{0, u"[Name]", 60, 80, 970, 360, 9.0f, 700},
          {0, u"[City]", 60, 380, 970, 640, 8.0f, 400},
          {0, u"[Country]", 60, 660, 970, 920, 8.0f, 400}},
         66.7f, 25.4f, 4.5f, 12.5f, 3.2f, 0.0f},
        {u"Labels", u"Product label EAN-13", 100.0f, 50.0f,
         {{0, u"Order [Order]", 50, 40, 950, 220, 14.0f, 700},
          {0, u"[Amount] EUR", 50, 240, 950, 400, 12.0f, 400},
          {20, u"=400638133393", 150, 440, 850, 960, 0.0f, 0}}},
        {u"Shipping", u"Shipping label 4 x 6 in", 101.6f, 152.4f,
         {{0, u"Ship to:", 60, 30, 940, 90, 10.0f, 400},
          {0, u"[Name]", 60, 100, 940, 190, 18.0f, 700},
          {0, u"[City], [Country]", 60, 200, 940, 280, 14.0f, 400},
          {32, u"Order", 60, 320, 940, 560, 0.0f, 0},
          {77, u"Name", 300, 620, 700, 940, 0.0f, 0}}},
        {u"Badges", u"Name badge", 101.6f, 76.2f,
         {{0, u"[Name]", 50, 100, 950, 400, 22.0f, 700},
          {0, u"[City], [Country]", 50, 420, 650, 620, 12.0f, 400},
          {77, u"Name", 680, 500, 950, 900, 0.0f, 0}}},
        {u"Letters", u"Letter A4 with QR Code", 210.0f, 297.0f,
         {{0, u"[Name]", 80, 60, 600, 90, 12.0f, 700},
          {0, u"[City], [Country]", 80, 90, 600, 120, 12.0f, 400},
          {0, u"Dear [Name],", 80, 200, 920, 240, 12.0f, 400},
          {0, u"Thank you for your order [Order] of [Amount] EUR.", 80, 250, 920, 290, 12.0f, 400},
          {77, u"Order", 780, 50, 920, 150, 0.0f, 0}}},
    };
    return templates;
}

// A length in millimetres in the page's own measurement unit.
double InPageUnit(CFODataModel& page, float fMillimetres, int nAxis)
{
    double d = FOUnitToPixelsF(FO_UNIT_MILLIMETER, fMillimetres, nAxis == 1);
    page.LogicalToUnitUnzoomed(page.GetMeasureUnitValue(), d, nAxis);
    return d;
}

int MakeLibraryTemplate(const LibraryTemplate& item, const std::string& strPath, const std::string& strCsv)
{
    CExtTabModelManager tmpl;
    if (tmpl.GetSourceManager().AddNewVDPConnect(S(std::filesystem::absolute(strCsv).string())) != 1)
        return Fail("cannot open the data file " + strCsv + ": " + tmpl.GetSourceManager().GetLastError().ToUtf8());
    tmpl.GetTemplateProperty().DocTitle = item.pszName;
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(item.pszName));
    // The page's paper, named by no printer: the printer that prints it keeps the size. A sheet of
    // labels is one label that the print engine repeats over the sheet within its margins.
    const bool bSheet = item.fLabelWidth > 0;
    // The device mode keeps its paper upright (tenths of a millimetre); a paper wider than high
    // is that paper turned.
    const float fShort = std::min(item.fWidth, item.fHeight), fLong = std::max(item.fWidth, item.fHeight);
    pPage->SetCustomPaperSize(static_cast<short>(fShort * 10.0f + 0.5f), static_cast<short>(fLong * 10.0f + 0.5f));
    pPage->SetOrientation(item.fWidth > item.fHeight ? 2 : 1);
    // The layout page asks the printer for that orientation (the print engine sets it per page).
    pPage->GetPageProperty().m_nOrientation = item.fWidth > item.fHeight ? 2 : 1;
    FOPageSetupRecord setup;
    pPage->GetPrintSettings(setup);
    setup.Flags = (setup.Flags & ~(FO_PSD_INTHOUSANDTHSOFINCHES | FO_PSD_INHUNDREDTHSOFMILLIMETERS)) |
                  FO_PSD_INHUNDREDTHSOFMILLIMETERS;
    setup.ptPaperSize = POINT{static_cast<LONG>(item.fWidth * 100.0f + 0.5f), static_cast<LONG>(item.fHeight * 100.0f + 0.5f)};
    const LONG nMarginX = static_cast<LONG>(item.fMarginX * 100.0f + 0.5f), nMarginY = static_cast<LONG>(item.fMarginY * 100.0f + 0.5f);
    setup.rtMargin = RECT{nMarginX, nMarginY, nMarginX, nMarginY};
    pPage->SetPrintSettings(setup);
    FOFreePrinterBlock(setup.hDevMode);
    FOFreePrinterBlock(setup.hDevNames);
    pPage->UpdatePageFromPrinter();
    pPage->SetPageLayoutMode(0);
    const float fCellWidth = bSheet ? item.fLabelWidth : item.fWidth, fCellHeight = bSheet ? item.fLabelHeight : item.fHeight;
    const CRect rcOrigin = pPage->GetCanvasRect();
    pPage->SetCanvasSize(CRect(rcOrigin.left, rcOrigin.top,
                               rcOrigin.left + FOUnitToPixels(FO_UNIT_MILLIMETER, fCellWidth, FALSE),
                               rcOrigin.top + FOUnitToPixels(FO_UNIT_MILLIMETER, fCellHeight, TRUE)));
    pPage->GetPageProperty().HorizontalGap = InPageUnit(*pPage, item.fGapX, 0);
    pPage->GetPageProperty().VerticalGap = InPageUnit(*pPage, item.fGapY, 1);
    const CRect cell = pPage->GetCanvasRect();
    for (const LibraryShape& shape : item.shapes) {
        const int x = cell.left, y = cell.top, nCellWidth = cell.Width(), nCellHeight = cell.Height();
        const CRect rect(x + shape.nLeft * nCellWidth / 1000, y + shape.nTop * nCellHeight / 1000,
                         x + shape.nRight * nCellWidth / 1000, y + shape.nBottom * nCellHeight / 1000);
        CFODrawShape* pShape = nullptr;
        if (shape.nKind == 0) {
            pShape = pPage->AddNewShape(2, rect);
            if (pShape) {
                pShape->SetCaption(shape.pszText);
                pShape->SetWithLabel(1);
                pShape->SetPropInt(P_ID_TEXT_HORZ, 0);
                pShape->SetPropInt(P_ID_TEXT_VERT, 1);
                pShape->SetPropFloat(P_ID_FONT_POINTSIZE, shape.fPointSize);
                pShape->SetPropInt(P_ID_FONT_WEIGHT, shape.nWeight);
                pShape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
            }
        } else if (shape.pszText[0] == u'=') {
            if (AddBarcode(pPage, shape.nKind, u"", rect)) {
                pShape = pPage->GetShapeAt(pPage->GetShapeCount() - 1);
                pShape->SetPropInt(P_ID_EXT_BIND_DATA, kBindLiteral);
                pShape->SetPropString(P_ID_BIND_TEXT, shape.pszText + 1);
            }
        } else if (AddBarcode(pPage, shape.nKind, shape.pszText, rect)) {
            pShape = pPage->GetShapeAt(pPage->GetShapeCount() - 1);
        }
        if (!pShape)
            return Fail("cannot make the shapes of " + strPath);
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), ec);
    // The data is named relative to the template: the installed library has the samples two
    // folders up (Template/<category>/ beside Samples/).
    tmpl.GetSourceManager().SetMainSourcePath(S("../../Samples/" + std::filesystem::path(strCsv).filename().string()));
    CString strWriteError;
    if (!SaveLibraryTemplateFile(tmpl, S(strPath), strWriteError))
        return Fail("cannot write the template " + strWriteError.ToUtf8());
    std::printf("Library template written: %s\n", strPath.c_str());
    return 0;
}

int MakeLibrary(const std::string& strFolder, const std::string& strCsv)
{
    // The pages get a paper of their own, named by no printer.
    FOGetAppPrinter().SelectPrinter(FODevNames::Create(u"", u"", u""), FODevMode::Create(u""));
    for (const LibraryTemplate& item : LibraryTemplates()) {
        const std::string strPath = strFolder + "/" + CString(item.pszCategory).ToUtf8() + "/" +
                                    CString(item.pszName).ToUtf8() + ".kbt";
        if (const int nFailed = MakeLibraryTemplate(item, strPath, strCsv))
            return nFailed;
    }
    return 0;
}

// The page images of one run: a run that fails takes back what it wrote.
class Output {
public:
    explicit Output(std::string strFolder) : m_strFolder(std::move(strFolder)) {}
    ~Output()
    {
        if (m_bKeep)
            return;
        std::error_code ec;
        for (const std::string& strFile : m_files)
            std::filesystem::remove(strFile, ec);
        if (m_bMadeFolder)
            std::filesystem::remove(m_strFolder, ec);  // only when it is empty
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool MakeFolder(std::error_code& ec)
    {
        m_bMadeFolder = std::filesystem::create_directories(m_strFolder, ec);
        return !ec;
    }
    void Written(const std::string& strFile) { m_files.push_back(strFile); }
    void Keep() { m_bKeep = true; }
    const std::vector<std::string>& Files() const { return m_files; }

private:
    std::string m_strFolder;
    std::vector<std::string> m_files;
    bool m_bMadeFolder = false;
    bool m_bKeep = false;
};

// The bytes as the whole file, written beside it and moved over it; false with the reason.
bool WriteWhole(const std::string& strPath, const std::string& bytes, std::string& strError)
{
    CString strReason;
    if (!WriteFileReplacing(CString::FromUtf8(strPath), bytes, &strReason)) {
        strError = strReason.ToUtf8();
        return false;
    }
    return true;
}

// Page images drawn here, one after another (the template has no locks), encoded by worker
// threads meanwhile and written here in sheet order; a few wait at most.
class PngPipeline {
public:
    explicit PngPipeline(Output& output) : m_output(output), m_nMax(std::max(1, GdiEncoderThreads())) {}

    // False (with the reason) when a page could not be written; nothing later is written then.
    bool Add(std::string strPath, QImage image, std::string& strError)
    {
        m_pending.push_back({std::move(strPath), std::async(std::launch::async, [image = std::move(image)] {
                                 std::string png;
                                 return GdiEncodePng(image, png, 1) ? png : std::string();
                             })});
        while (static_cast<int>(m_pending.size()) > m_nMax) {
            if (!WriteFirst(strError))
                return false;
        }
        return true;
    }
    bool Finish(std::string& strError)
    {
        while (!m_pending.empty()) {
            if (!WriteFirst(strError))
                return false;
        }
        return true;
    }
    int Written() const { return m_nWritten; }

private:
    bool WriteFirst(std::string& strError)
    {
        Page page = std::move(m_pending.front());
        m_pending.pop_front();
        const std::string png = page.png.get();
        if (png.empty()) {
            strError = "cannot write " + page.strPath + ": the image cannot be encoded";
            return false;
        }
        std::string strReason;
        if (!WriteWhole(page.strPath, png, strReason)) {
            strError = "cannot write " + page.strPath + ": " + strReason;
            return false;
        }
        m_output.Written(page.strPath);
        ++m_nWritten;
        return true;
    }

    struct Page {
        std::string strPath;
        std::future<std::string> png;
    };
    Output& m_output;
    const int m_nMax;
    std::deque<Page> m_pending;
    int m_nWritten = 0;
};

// The barcodes of a page whose last drawing could not encode its value: in a page image the
// symbol's place shows the error, and the run names it.
class BarcodeCheck {
public:
    explicit BarcodeCheck(CExtTabModel* pPage)
    {
        CFOCompList shapes;
        if (pPage)
            pPage->CollectShapes(&shapes);
        for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
            CFODrawShape* pShape = shapes.GetNext(pos);
            if (dynamic_cast<CPXBarcodeShapeEx*>(pShape) || dynamic_cast<CFOPBarcodeShape*>(pShape))
                m_shapes.push_back(pShape);
        }
    }
    void AfterDrawing(int nRecord)
    {
        for (CFODrawShape* pShape : m_shapes) {
            CString strError;
            if (auto* pZint = dynamic_cast<CPXBarcodeShapeEx*>(pShape))
                strError = pZint->GetRenderer().GetErrorText();
            else if (auto* pLinear = dynamic_cast<CFOPBarcodeShape*>(pShape); pLinear && pLinear->GetEncoder())
                strError = pLinear->GetEncoder()->GetLastError();
            if (strError.IsEmpty())
                strError = FOUnfilledBarcodeReason(pShape);
            if (strError.IsEmpty())
                continue;
            if (++m_nErrors <= kShown)
                std::fprintf(stderr, "render_sample: barcode %s, record %d: %s\n", pShape->GetShapeName().ToUtf8().c_str(),
                             nRecord, strError.ToUtf8().c_str());
        }
    }
    long long Errors() const { return m_nErrors; }

private:
    static constexpr long long kShown = 100;
    std::vector<CFODrawShape*> m_shapes;
    long long m_nErrors = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    GdiEnsureApplication();
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string strSource = QV_SOURCE_DIR;

    if (!args.empty() && args[0] == "--make-sample") {
        if (args.size() != 3)
            return Fail("usage: render_sample --make-sample TEMPLATE CSV");
        return MakeSample(args[1], args[2]);
    }
    if (!args.empty() && args[0] == "--make-library") {
        if (args.size() != 3)
            return Fail("usage: render_sample --make-library FOLDER CSV");
        return MakeLibrary(args[1], args[2]);
    }

    std::string strTemplate = strSource + "/examples/sample.kbt";
    std::string strOut = strSource + "/build/release/out";
    std::string strData;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data" && i + 1 < args.size())
            strData = args[++i];
        else if (args[i] == "--help" || args[i] == "-h") {
            std::printf("usage: render_sample [TEMPLATE] [OUTPUT_FOLDER] [--data CSV]\n"
                        "       render_sample --make-sample TEMPLATE CSV\n"
                        "       render_sample --make-library FOLDER CSV\n");
            return 0;
        } else
            positional.push_back(args[i]);
    }
    if (positional.size() > 2)
        return Fail("too many arguments (see --help)");
    if (!positional.empty())
        strTemplate = positional[0];
    if (positional.size() > 1)
        strOut = positional[1];

    CExtTabModelManager tmpl;
    CString strReadError;
    if (!LoadTemplateFile(tmpl, S(strTemplate), strReadError))
        return Fail("cannot read the template " + strReadError.ToUtf8());
    // The pages as the processor shows and prints them, whatever mode the file was saved in.
    tmpl.SetRunMode(1);
    // An empty file loads as a template of nothing.
    if (tmpl.GetPageCount() == 0)
        return Fail("the template " + strTemplate + " has no page");
    if (!strData.empty() && tmpl.GetSourceManager().AddNewVDPConnect(S(strData)) != 1)
        return Fail("cannot open the data file " + strData + ": " + tmpl.GetSourceManager().GetLastError().ToUtf8());
    if (!tmpl.IsMainSourceOpen()) {
        const std::string strFile = MainDataFile(tmpl);
        return Fail("the data source of the template " + strTemplate + " is not open" +
                    (strFile.empty() ? std::string(" (it names no data file)") : ": " + strFile));
    }
    if (tmpl.GetRecordCount() <= 0)
        return Fail("the data file " + (strData.empty() ? MainDataFile(tmpl) : strData) + " has no records");
    // Shapes bound to a field the data lacks would show the field's name: nothing is drawn.
    CStringArray arMissing;
    tmpl.GetMissingBoundFields(arMissing);
    if (arMissing.GetSize() > 0) {
        std::string strNames;
        for (INT_PTR i = 0; i < arMissing.GetSize(); ++i)
            strNames += (i ? ", [" : "[") + arMissing[i].ToUtf8() + "]";
        return Fail("the data file " + (strData.empty() ? MainDataFile(tmpl) : strData) + " has no field " + strNames +
                    " that the template " + strTemplate + " is bound to");
    }

    CRecordPageRenderer renderer(tmpl, 0);
    if (!renderer.IsValid())
        return Fail("the template " + strTemplate + " has no page");
    Output output(strOut);
    std::error_code ec;
    if (!output.MakeFolder(ec))
        return Fail("cannot create the output folder " + strOut + ": " + ec.message());

    if (const char* pszLimit = std::getenv("QV_RENDER_SAMPLE_SCRIPT_LIMIT"); pszLimit && *pszLimit) {
        char* pEnd = nullptr;
        const long nLimit = std::strtol(pszLimit, &pEnd, 10);
        if (*pEnd || nLimit <= 0 || nLimit > INT_MAX)
            return Fail(std::string("QV_RENDER_SAMPLE_SCRIPT_LIMIT is no number of milliseconds: ") + pszLimit);
        CScriptHost::SetTimeLimit(static_cast<int>(nLimit));
    }
    // The run's scripts: once they have been stopped too often, no record is worth drawing.
    CScriptStopCounter scriptStops;
    const int nSheets = renderer.GetSheetCount();
    PngPipeline pages(output);
    BarcodeCheck barcodes(tmpl.GetTemplatePage(0));
    const int nPerSheet = std::max(1, tmpl.GetTemplateProperty().RecordsPerSheet);
    std::string strError;
    // A record that can no longer be read (its file changed) would draw as empty fields.
    const CLNVDPSource* pSource = tmpl.GetMainSource();
    const unsigned long long nFailures = pSource ? pSource->GetFailureCount() : 0;
    for (int s = 0; s < nSheets; ++s) {
        char name[32];
        std::snprintf(name, sizeof(name), "record-%04d.png", s + 1);
        const std::string strPath = (std::filesystem::path(strOut) / name).string();
        if (s == 1)
            PauseForTest();
        QImage image;
        if (!renderer.RenderSheet(s, image)) {
            pages.Finish(strError);
            return Fail("cannot write " + strPath + ": the sheet cannot be drawn");
        }
        if (pSource && pSource->GetFailureCount() != nFailures) {
            pages.Finish(strError);
            return Fail("page " + std::to_string(s + 1) + ": the records of the data file " +
                        (strData.empty() ? MainDataFile(tmpl) : strData) +
                        " cannot be read: " + pSource->GetLastError().ToUtf8() + "; nothing was kept");
        }
        if (scriptStops.IsExceeded()) {
            pages.Finish(strError);
            return Fail("page " + std::to_string(s + 1) + ": " + scriptStops.GetFailure().ToUtf8() + "; nothing was kept");
        }
        barcodes.AfterDrawing(static_cast<int>(std::min<long long>(INT_MAX, 1LL * s * nPerSheet + 1)));
        if (!pages.Add(strPath, std::move(image), strError))
            return Fail(strError);
    }
    if (!pages.Finish(strError))
        return Fail(strError);
    const int nWritten = pages.Written();
    renderer.SetSheet(-1);
    for (const BarcodePrintError& e : GetBarcodePrintErrors())
        std::fprintf(stderr, "render_sample: barcode %s, record %d: %s\n", e.shape.ToUtf8().c_str(), e.record + 1,
                     e.text.ToUtf8().c_str());
    if (barcodes.Errors() > 0)
        std::fprintf(stderr, "render_sample: %lld barcode(s) could not be drawn; their images show the error\n",
                     barcodes.Errors());
    output.Keep();
    for (const std::string& strFile : output.Files())
        std::printf("%s\n", strFile.c_str());
    std::printf("%d page image(s) of %s written to %s\n", nWritten, strTemplate.c_str(),
                std::filesystem::absolute(strOut).string().c_str());
    return 0;
}
