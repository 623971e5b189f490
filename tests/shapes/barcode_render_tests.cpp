// The symbol renderer: what it draws reads back as the data, at screen and print resolution
// and in every direction; rejected data shows the error on screen and nothing on a printer.
#include "barcode_support.h"
#include "barcode/pxbarcodeshapeex.h"
#include "barcode/pxbarcodesymbology.h"
#include "property/fopropids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <zint.h>

#include <QColor>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace barcodetest;

namespace {

// The check digit of the GS1 family (weights 3 and 1 from the right).
char Gs1Check(const std::string& digits)
{
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The check digit of the Deutsche Post codes (weights 4 and 9 from the left).
char PostCheck(const std::string& digits)
{
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[i] - '0') * (i % 2 == 0 ? 4 : 9);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string WithGs1Check(const std::string& digits) { return digits + Gs1Check(digits); }

struct ReadRow {
    int nSymbologyId;
    int nZint;
    const char* pszData;
    const char* pszPrimary;
    std::string expected;
    bool bPure = false;
};

const ReadRow kReadRows[] = {
    {2, 3, "87654321", "", "87654321"},
    {6, 89, "9876543210123", "", WithGs1Check("9876543210123")},
    {7, 21, "9876543210", "", std::string("0009876543210") + PostCheck("0009876543210")},
    {8, 22, "9876543210", "", std::string("09876543210") + PostCheck("09876543210")},
    {9, 34, "72527270270", "", WithGs1Check("72527270270")},
    {10, 34, "72527270270+12", "", WithGs1Check("72527270270") + " 12"},
    {12, 37, "1123456", "", "11234562"},
    {14, 37, "1123456+12345", "", "11234562 12345"},
    {17, 13, "7654321", "", WithGs1Check("7654321")},
    {19, 13, "7654321+54321", "", WithGs1Check("7654321") + " 54321"},
    {20, 13, "210987654321", "", WithGs1Check("210987654321")},
    {21, 13, "210987654321+21", "", WithGs1Check("210987654321") + " 21"},
    {22, 13, "210987654321+54321", "", WithGs1Check("210987654321") + " 54321"},
    {25, 69, "9789876543217", "", "9789876543217"},
    {26, 8, "CODE39", "", "CODE39"},
    {27, 9, "Code 39e", "", "Code 39e"},
    {30, 50, "9876543210", "", "9876543210"},
    {45, 18, "D765432C", "", "765432"},
    {28, 25, "9876543210", "", "9876543210"},
    {32, 20, "Code 128", "", "Code 128"},
    {34, 16, "[01]98898765432106[3202]012345[15]991231", "", "0198898765432106320201234515991231"},
    {35, 72, "139876543210", "", "01" + WithGs1Check("0139876543210")},
    {36, 75, "98765432101234567", "", "00" + WithGs1Check("98765432101234567")},
    {37, 29, "9876543210123", "", WithGs1Check("9876543210123")},
    {39, 31, "[01]98898765432106[3202]012345[15]991231", "", "(01)98898765432106(3202)012345(15)991231"},
    {54, 81, "[01]90614141000015[3202]000150", "", "(01)90614141000015(3202)000150"},
    {52, 79, "0061414199999", "", WithGs1Check("0061414199999")},
    {53, 80, "0061414199999", "", WithGs1Check("0061414199999")},
    {49, 55, "123456789", "", "123456789"},
    {76, 71, "ABC 123456789", "", "ABC 123456789"},
    {77, 58, "9876543210", "", "9876543210"},
    {78, 97, "9876543210", "", "9876543210"},
    {80, 92, "9876543210", "", "9876543210"},
    {79, 57, "9876543210", "987654321012345", "", true},
    {0, 130, "[99]1234-abcd", "331234567890", WithGs1Check("331234567890")},
    {0, 135, "[99]1234-abcd", "72527270270", WithGs1Check("72527270270")},
};

struct Size {
    int w, h;
};

Size SizeFor(int nZint)
{
    switch (nZint) {
    case 55: return {480, 160};
    case 71: case 58: case 97: case 92: return {160, 160};
    case 57: return {314, 314};
    case 81: case 79: case 80: return {400, 200};
    default: return {480, 140};
    }
}

class RendererRead : public ::testing::TestWithParam<ReadRow> {};

void Configure(BarcodeSymbolRenderer& r, TestOwner& owner, const ReadRow& row)
{
    r.SetOwner(&owner);
    if (row.nSymbologyId)
        r.SetSymbologyId(row.nSymbologyId);
    r.SetSymbology(row.nZint);
    r.SetData(CString::FromUtf8(row.pszData));
    r.SetPrimary(CString::FromUtf8(row.pszPrimary));
}

TEST_P(RendererRead, DecodesOnScreenInEveryDirection)
{
    const ReadRow& row = GetParam();
    for (int nDirection : {0, 1, 2, 3}) {
        SCOPED_TRACE("direction " + std::to_string(nDirection));
        TestOwner owner;
        BarcodeSymbolRenderer r;
        Configure(r, owner, row);
        r.SetDirection(nDirection);
        Size s = SizeFor(row.nZint);
        if (nDirection >= 2)
            std::swap(s.w, s.h);
        const QImage image = Draw(r, s.w, s.h);
        ASSERT_TRUE(r.GetErrorText().IsEmpty()) << r.GetErrorText().ToUtf8();
        const Decoded d = Decode(image, row.bPure);
        if (row.nZint == BARCODE_MAXICODE) {
            EXPECT_EQ(d.format, ZXing::BarcodeFormat::MaxiCode);
            EXPECT_NE(d.text.find("9876543210"), std::string::npos) << d.text;
        } else {
            EXPECT_EQ(d.text, row.expected);
        }
        if (row.bPure)
            break;  // the pure reader takes the symbol upright only
    }
}


// The shape without a value of its own draws its row's sample, which reads as the table's data.
TEST_P(RendererRead, ShapeWithoutValueDrawsTheSample)
{
    const ReadRow& row = GetParam();
    if (row.nSymbologyId == 0)
        GTEST_SKIP() << "no row of its own";
    const Size s = SizeFor(row.nZint);
    auto* p = new CPXBarcodeShapeEx;
    p->AddRef();
    p->Create(CRect(20, 20, 20 + s.w, 20 + s.h));
    p->SetSymbologyById(row.nSymbologyId);
    p->SetValueText(CString());
    CImageDC dc(s.w + 40, s.h + 40);
    p->OnDraw(&dc);
    dc.Flush();
    EXPECT_EQ(p->GetRenderer().GetSymbology(), row.nZint);
    const Decoded d = Decode(dc.GetImage()->copy(), row.bPure);
    if (row.nZint == BARCODE_MAXICODE)
        EXPECT_NE(d.text.find("9876543210"), std::string::npos) << d.text;
    else
        EXPECT_EQ(d.text, row.expected);
    p->Release();
}

// At print resolution: a 300 dpi PDF page read back through pdftoppm.
TEST_P(RendererRead, DecodesFromAPrintedPage)
{
    const ReadRow& row = GetParam();
    TempFolder tmp;
    const std::string strPdf = tmp / "symbol.pdf";
    TestOwner owner;
    owner.m_fFont = 28;
    BarcodeSymbolRenderer r;
    Configure(r, owner, row);
    const Size s = SizeFor(row.nZint);
    {
        CPdfDC dc;
        ASSERT_TRUE(dc.Create(CString::FromUtf8(strPdf), 2100, 2970, 300));
        dc.StartDoc(u"symbol");
        dc.StartPage();
        r.DrawSymbol(&dc, CRect(60, 60, 60 + 3 * s.w, 60 + 3 * s.h));
        dc.EndPage();
        dc.EndDoc();
    }
    ASSERT_TRUE(r.GetErrorText().IsEmpty()) << r.GetErrorText().ToUtf8();
    const QImage page = PdfPage(strPdf, 300);
    ASSERT_FALSE(page.isNull());
    const Decoded d = Decode(page.copy(0, 0, 3 * s.w + 120, 3 * s.h + 120), row.bPure);
    if (row.nZint == BARCODE_MAXICODE)
        EXPECT_NE(d.text.find("9876543210"), std::string::npos) << d.text;
    else
        EXPECT_EQ(d.text, row.expected);
}

// The digits' measure follows the text font: a symbol redrawn after its font grew is drawn as a
// new one of that font, not with the digits spaced for the old size.
TEST(RendererText, ARedrawAfterTheFontGrewSpacesTheDigitsForTheNewSize)
{
    auto code128 = [](BarcodeSymbolRenderer& r, TestOwner& owner) {
        r.SetOwner(&owner);
        r.SetSymbology(BARCODE_CODE128);
        r.SetSymbologyId(32);
        r.SetData(u"12345678");
    };
    TestOwner owner;
    BarcodeSymbolRenderer r;
    code128(r, owner);
    const QImage small = Draw(r, 300, 120);
    owner.m_fFont = 20;
    const QImage redrawn = Draw(r, 300, 120);
    TestOwner freshOwner;
    freshOwner.m_fFont = 20;
    BarcodeSymbolRenderer fresh;
    code128(fresh, freshOwner);
    const QImage wanted = Draw(fresh, 300, 120);
    ASSERT_TRUE(r.GetErrorText().IsEmpty()) << r.GetErrorText().ToUtf8();
    EXPECT_NE(small, wanted);
    EXPECT_TRUE(redrawn == wanted);
}

// A caption of letters redrawn after only the face or the style of its font changed is laid out
// as a new symbol of that font, not with the widths measured for the old one.
TEST(RendererText, ARedrawAfterTheFaceOrStyleChangedLaysTheLettersOutAnew)
{
    struct Row {
        const char* name;
        std::function<void(TestOwner&)> change;
    };
    const Row rows[] = {
        {"face", [](TestOwner& o) { o.m_strFace = u"Liberation Mono"; }},
        {"style", [](TestOwner& o) { o.m_nStyle = 1; }},
    };
    auto code128 = [](BarcodeSymbolRenderer& r, TestOwner& owner) {
        r.SetOwner(&owner);
        r.SetSymbology(BARCODE_CODE128);
        r.SetSymbologyId(32);
        r.SetData(u"WIM-illi");
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestOwner owner;
        owner.m_fFont = 16;
        BarcodeSymbolRenderer r;
        code128(r, owner);
        const QImage before = Draw(r, 360, 140);
        row.change(owner);
        const QImage redrawn = Draw(r, 360, 140);
        TestOwner freshOwner;
        freshOwner.m_fFont = 16;
        row.change(freshOwner);
        BarcodeSymbolRenderer fresh;
        code128(fresh, freshOwner);
        const QImage wanted = Draw(fresh, 360, 140);
        ASSERT_TRUE(r.GetErrorText().IsEmpty()) << r.GetErrorText().ToUtf8();
        EXPECT_NE(before, wanted);
        EXPECT_TRUE(redrawn == wanted);
    }
}

// The left edges of the glyphs in the rows from y0 on: one span of inked columns per glyph.
std::vector<int> GlyphStarts(const QImage& image, int y0)
{
    std::vector<int> starts;
    bool bInk = false;
    for (int x = 0; x < image.width(); ++x) {
        bool bColumn = false;
        for (int y = y0; y < image.height() && !bColumn; ++y)
            bColumn = qGray(image.pixel(x, y)) < 160;
        if (bColumn && !bInk)
            starts.push_back(x);
        bInk = bColumn;
    }
    return starts;
}

// The first row below the bars: the white row that parts them from the caption.
int CaptionTop(const QImage& image)
{
    int y = image.height() - 1;
    auto blank = [&image](int row) {
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, row)) < 160)
                return false;
        return true;
    };
    while (y > 0 && blank(y))
        --y;
    while (y > 0 && !blank(y))
        --y;
    return y;
}

// A caption of letters, a sign and digits keeps each character's own width as the ordinary text
// path lays them out: the distance from one glyph to the next differs from that text by the same
// spacing throughout, with no gap after the narrow hyphen and no touching letters.
TEST(RendererText, ACaptionOfLettersAndSignsKeepsTheirOwnWidths)
{
    for (const float fFont : {14.0f, 20.0f, 28.0f}) {
        SCOPED_TRACE(fFont);
        TestOwner owner;
        owner.m_fFont = fFont;
        BarcodeSymbolRenderer r;
        r.SetOwner(&owner);
        r.SetSymbology(BARCODE_CODE128);
        r.SetSymbologyId(32);
        r.SetData(u"AB-1004");
        const QImage symbol = Draw(r, 420, 140);
        ASSERT_TRUE(r.GetErrorText().IsEmpty()) << r.GetErrorText().ToUtf8();
        const std::vector<int> drawn = GlyphStarts(symbol, CaptionTop(symbol));

        CImageDC dc(420, 80, 96);
        {
            Gdiplus::Graphics g(&dc);
            g.SetPageUnit(Gdiplus::UnitPixel);
            g.DrawString(u"AB-1004", 7, owner.GetTextFont(), Gdiplus::PointF(20, 20), owner.GetTextBrush());
        }
        dc.Flush();
        const std::vector<int> text = GlyphStarts(dc.GetImage()->copy(), 0);
        ASSERT_EQ(text.size(), 7u);
        ASSERT_EQ(drawn.size(), 7u) << "letters touch";
        std::string steps;
        int nLow = 1 << 20, nHigh = -(1 << 20);
        for (std::size_t i = 1; i < 7; ++i) {
            const int d = (drawn[i] - drawn[i - 1]) - (text[i] - text[i - 1]);
            steps += std::to_string(d) + " ";
            nLow = std::min(nLow, d);
            nHigh = std::max(nHigh, d);
        }
        // Whole pixels either way: the glyphs' edges fall on different fractions.
        EXPECT_LE(nHigh - nLow, 2) << "extra space after each glyph: " << steps;
        EXPECT_GE(nLow, -1) << steps;
    }
}

// The caption of a barcode whose font face this machine lacks (a template made elsewhere) is
// drawn in the generic face, glyph for glyph, not left out.
TEST(RendererText, ACaptionInAFaceThisMachineLacksIsStillDrawn)
{
    for (const char16_t* pszFace : {u"Arial", u"OCR-B 10 BT", u"No Such Face"}) {
        SCOPED_TRACE(CString(pszFace).ToUtf8());
        auto* p = new CPXBarcodeShapeEx;
        p->AddRef();
        p->Create(CRect(10, 10, 410, 130));
        p->SetSymbologyById(32);
        p->SetValueText(u"AB-1004");
        p->SetPropString(P_ID_FONT_FACENAME, pszFace);
        p->SetPropInt(P_ID_FONT_HEIGHT, 20);
        CImageDC dc(420, 140);
        p->OnDraw(&dc);
        dc.Flush();
        const QImage image = dc.GetImage()->copy();
        EXPECT_EQ(GlyphStarts(image, CaptionTop(image)).size(), 7u);
        p->Release();
    }
}

// With a gap between bars, a matrix symbol's dark modules stay apart: no dark run along a row or
// a column of pixels is longer than a module less the gap, however many dark modules adjoin.
TEST(RendererGeometry, MatrixModulesKeepTheirGapsApart)
{
    TestOwner owner;
    BarcodeSymbolRenderer r;
    r.SetOwner(&owner);
    r.SetSymbology(BARCODE_QRCODE);
    r.SetSymbologyId(77);
    r.SetData(u"MATRIX GAPS 0123456789");
    r.SetBarGap(2.0f);
    const QImage image = Draw(r, 200, 200).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_TRUE(r.GetErrorText().IsEmpty()) << r.GetErrorText().ToUtf8();
    const float ms = r.GetModuleSize();
    ASSERT_GT(ms, 5.0f);
    ASSERT_FLOAT_EQ(r.GetBarGap(), 2.0f);
    const int nMost = static_cast<int>(std::ceil(ms - r.GetBarGap())) + 1;
    auto dark = [&](int x, int y) { return image.constScanLine(y)[x] < 128; };
    int nLongest = 0, nDark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0, run = 0; x < image.width(); ++x) {
            run = dark(x, y) ? run + 1 : 0;
            nDark += dark(x, y);
            nLongest = std::max(nLongest, run);
        }
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0, run = 0; y < image.height(); ++y) {
            run = dark(x, y) ? run + 1 : 0;
            nLongest = std::max(nLongest, run);
        }
    EXPECT_GT(nDark, 1000);
    EXPECT_LE(nLongest, nMost) << "module " << ms;
}

// The rows of a stacked symbol share the frame's height in whole modules; the bars that bind or
// box it lie against the rows whatever is left over: between the two bars at most the one blank
// pixel row of the bars' offset, truncated to whole pixels. A PDF page takes the bars in modules
// under one scale, down to a module of one device unit.
TEST(RendererGeometry, BindAndBoxBarsTouchTheStackedRows)
{
    const struct {
        bool bPdf;
        int nOutput, nBorder;
        int nWidth;  // 0: a module of one device unit
        int nHeight;
    } rows[] = {
        {false, 2, 1, 460, 137}, {false, 2, 1, 460, 200}, {false, 2, 1, 460, 230},
        {false, 4, 1, 460, 137}, {false, 4, 1, 460, 200}, {false, 4, 1, 460, 230},
        {true, 2, 3, 0, 90},     {true, 4, 3, 0, 90},     {true, 4, 3, 460, 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.bPdf ? "pdf" : "screen") + ", output " + std::to_string(row.nOutput) +
                     ", border " + std::to_string(row.nBorder) + ", width " + std::to_string(row.nWidth) +
                     ", height " + std::to_string(row.nHeight));
        TestOwner owner;
        BarcodeSymbolRenderer r;
        r.SetOwner(&owner);
        r.SetSymbologyId(48);
        r.SetSymbology(BARCODE_CODE16K);
        r.SetData(u"ABC 123456789");
        r.SetOutputOptions(row.nOutput);
        r.SetBorderWidth(row.nBorder);
        int nWidth = row.nWidth;
        if (nWidth == 0) {
            Draw(r, 460, row.nHeight);
            nWidth = r.GetSymbolWidth() + 2 * (r.GetWhitespaceWidth() + (row.nOutput == 4 ? row.nBorder : 0));
        }
        QImage image;
        if (row.bPdf) {
            TempFolder tmp;
            const std::string strPdf = tmp / "symbol.pdf";
            {
                CPdfDC dc;
                ASSERT_TRUE(dc.Create(CString::FromUtf8(strPdf), 2100, 2970, 300));
                dc.StartDoc(u"symbol");
                dc.StartPage();
                r.DrawSymbol(&dc, CRect(20, 20, 20 + nWidth, 20 + row.nHeight));
                dc.EndPage();
                dc.EndDoc();
            }
            const QImage page = PdfPage(strPdf, 300);
            ASSERT_FALSE(page.isNull());
            image = page.copy(0, 0, nWidth + 40, row.nHeight + 40);
        } else {
            image = Draw(r, nWidth, row.nHeight);
        }
        image = image.convertToFormat(QImage::Format_Grayscale8);
        ASSERT_TRUE(r.GetErrorText().IsEmpty()) << r.GetErrorText().ToUtf8();
        ASSERT_EQ(r.GetSymbolRows(), 3);
        if (row.nWidth == 0)
            ASSERT_FLOAT_EQ(r.GetModuleSize(), 1.0f);
        // Between the bars, every pixel row inside the box sides shows a dark module.
        const int nInner = 20 + (r.GetWhitespaceWidth() + row.nBorder + 3) * static_cast<int>(r.GetModuleSize());
        const int nOuter = nWidth + 40 - nInner;
        auto blank = [&](int y) {
            for (int x = nInner; x < nOuter; ++x)
                if (image.constScanLine(y)[x] < 128)
                    return false;
            return true;
        };
        int nTop = 0, nBottom = image.height() - 1;
        while (nTop < image.height() && blank(nTop))
            ++nTop;
        while (nBottom > nTop && blank(nBottom))
            --nBottom;
        ASSERT_LT(nTop, nBottom);
        int nBlank = 0;
        for (int y = nTop; y <= nBottom; ++y)
            nBlank += blank(y) ? 1 : 0;
        EXPECT_LE(nBlank, 1) << "between " << nTop << " and " << nBottom;
    }
}

// The add-on symbols alone, which zxing does not read by themselves.
TEST(RendererAddOn, TwoAndFiveDigitSupplementsReadByZbar)
{
    for (const auto& [pszData, pszWant] : {std::pair{"21", "EAN-2:21"}, std::pair{"54321", "EAN-5:54321"}}) {
        TestOwner owner;
        BarcodeSymbolRenderer r;
        r.SetOwner(&owner);
        r.SetSymbology(BARCODE_EANX);
        r.SetSymbologyId(15);
        r.SetData(CString::FromUtf8(pszData));
        const QImage image = Draw(r, std::string(pszData).size() == 2 ? 80 : 160, 120);
        ASSERT_TRUE(r.GetErrorText().IsEmpty());
        EXPECT_EQ(Zbar(image, "-Sean2.enable -Sean5.enable"), pszWant);
    }
}

// The bits of "zint --dump": hex digits, most significant bit first, one line per row.
std::vector<std::string> ZintDump(int nZint, const std::string& strData)
{
    const std::string cmd = "zint -b " + std::to_string(nZint) + " --dump -d '" + strData + "' 2>/dev/null";
    std::vector<std::string> rows;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof(buf), p)) {
            std::string bits;
            for (const char* c = buf; *c; ++c) {
                const char h = *c;
                int v = -1;
                if (h >= '0' && h <= '9')
                    v = h - '0';
                else if (h >= 'A' && h <= 'F')
                    v = h - 'A' + 10;
                if (v < 0)
                    continue;
                for (int b = 3; b >= 0; --b)
                    bits += ((v >> b) & 1) ? '1' : '0';
            }
            if (!bits.empty())
                rows.push_back(bits);
        }
        ::pclose(p);
    }
    return rows;
}

// A column of runs seen from the top: consecutive equal values merged into one.
std::string Runs(const std::string& column)
{
    std::string out;
    for (char c : column)
        if (out.empty() || out.back() != c)
            out += c;
    return out;
}

struct DumpRow {
    int nId, nZint;
    const char* pszData;
};

// Symbologies no reader here decodes: at the centre of every module column, the image from
// the top of the symbol down shows the column's dark and light modules in zint's order.
TEST(RendererModules, ColumnsShowTheModulesOfZintsDump)
{
    const DumpRow rows[] = {
        {40, 1, "87654321"},  {1, 2, "87654321"},    {3, 4, "87654321"},        {5, 7, "87654321"},
        {4, 6, "87654321"},   {41, 86, "87654321"},  {42, 47, "876543214"},     {43, 32, "9876543210"},
        {44, 87, "466333"},   {29, 52, "543210"},    {31, 129, "76543210"},     {46, 51, "12345"},
        {93, 76, "123456"},   {47, 77, "123456"},    {94, 140, "1234567"},      {38, 30, "1999999999999"},
        {51, 84, "123456789"}, {66, 53, "12345678"}, {67, 40, "9876543210"},    {68, 82, "9876543210"},
        {69, 63, "99999999AAAAAAAAAA"}, {70, 66, "99999999"}, {71, 67, "99999999"}, {72, 68, "99999999"},
        {73, 90, "98765432101"}, {74, 70, "W1J0TR01"}, {75, 85, "01234567094987654321-01234567891"},
        {81, 128, "12"},      {95, 142, "ABCD0123456789"}, {96, 141, "123456789"}, {82, 49, "A"},
        {83, 28, "9876543210"}, {84, 93, "AF"},
    };
    for (const DumpRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.nZint) + " " + row.pszData);
        const std::vector<std::string> dump = ZintDump(row.nZint, row.pszData);
        ASSERT_FALSE(dump.empty());
        TestOwner owner;
        BarcodeSymbolRenderer r;
        r.SetOwner(&owner);
        r.SetSymbologyId(row.nId);
        r.SetSymbology(row.nZint);
        r.SetData(CString::FromUtf8(row.pszData));
        r.SetShowText(0);
        const bool bMatrix = FindSymbologyInfo(row.nId).m_nCategory == kBarcodeMatrix;
        const int w = bMatrix ? 240 : 640, h = bMatrix ? 240 : 160;
        const QImage image = Draw(r, w, h);
        ASSERT_TRUE(r.GetErrorText().IsEmpty()) << r.GetErrorText().ToUtf8();
        ASSERT_EQ(r.GetSymbolRows(), static_cast<int>(dump.size()));
        const float ms = r.GetModuleSize();
        ASSERT_GE(ms, 2.0f);
        for (int c = 0; c < r.GetSymbolWidth(); ++c) {
            std::string want;
            for (const std::string& bits : dump)
                want += c < static_cast<int>(bits.size()) ? bits[static_cast<std::size_t>(c)] : '0';
            const int x = 20 + static_cast<int>((static_cast<float>(r.GetWhitespaceWidth() + c) + 0.5f) * ms);
            std::string seen;
            for (int y = 20; y < 20 + h; ++y)
                seen += qGray(image.pixel(x, y)) < 128 ? '1' : '0';
            // Light above and below the symbol is no module.
            std::string got = Runs(seen);
            if (Runs(want).front() == '1' && got.front() == '0')
                got.erase(0, 1);
            if (!got.empty() && got.back() == '0' && Runs(want).back() == '1')
                got.pop_back();
            std::string expected = Runs(want);
            if (expected.front() == '0' && !got.empty() && got.front() == '1')
                expected.erase(0, 1);
            if (expected.back() == '0' && !got.empty() && got.back() == '1')
                expected.pop_back();
            ASSERT_EQ(got, expected) << "column " << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RendererRead, ::testing::ValuesIn(kReadRows));

}  // namespace
