// The linear barcode shape's symbols read back by real decoders (zxing-cpp, zbarimg) on screen
// and on paper, and their bars compared with zint's modules for the same data.
#include "../support/tempfolder.h"
#include "../support/u8text.h"
#include "barcode_support.h"
#include "dc.h"
#include "property/fopropids.h"
#include "vdp/fopbarcodeshape.h"

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include <QImage>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// One symbol to draw and read back: nId, pszText and bCheck go to the shape, while decoded is the
// UTF-8 text the reader must return and format is the one symbology it may look for.
struct DecodeCase {
    int nId;
    const char16_t* pszText;
    bool bCheck;
    std::string decoded;
    ZXing::BarcodeFormat format;
};

// Every id zxing-cpp reads, with the text it gives back: the input with its check digit.
const std::vector<DecodeCase>& DecodeCases()
{
    using F = ZXing::BarcodeFormat;
    // The expected texts carry what encoding adds. Code 39 "CODE39" sums to 12+24+13+14+3+9 = 75,
    // and 75 mod 43 = 32, the value of W. An odd digit count for ITF gains a leading zero, so
    // "12345" reads as "012345". The "\x1d" literal is split from "10ABC" because a hex escape
    // would otherwise swallow the digits after it.
    static const std::vector<DecodeCase> cases = {
        {0, u"1234", false, "B1234B", F::Codabar},
        {0, u"40156-$:/.+", false, "B40156-$:/.+B", F::Codabar},
        {3, u"1234567890", false, "1234567890", F::ITF},
        {3, u"12345", false, "012345", F::ITF},
        {3, u"1234567", true, "12345670", F::ITF},
        {4, u"CODE39", true, "CODE39W", F::Code39},
        {4, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", false, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%",
         F::Code39},
        {5, u"abc", false, "abc", F::Code39},
        {5, u"Mixed case, $1!", false, "Mixed case, $1!", F::Code39},
        {6, u"TEST93", false, "TEST93", F::Code93},
        {6, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", false, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%",
         F::Code93},
        {7, u"Mixed case, $1!", false, "Mixed case, $1!", F::Code93},
        {18, u"A1234B", false, "A1234B", F::Code128},
        {18, u"123456789", false, "123456789", F::Code128},
        {18, u" !\"#$%&'()*+,-./:;<=>?@[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", false,
         " !\"#$%&'()*+,-./:;<=>?@[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", F::Code128},
        {19, u"ABC\x01\x1f", false, "ABC\x01\x1f", F::Code128},
        {20, u"Hello", false, "Hello", F::Code128},
        {21, u"00112233445566778899", false, "00112233445566778899", F::Code128},
        {22, u"0112345678901231#10ABC", false, "0112345678901231\x1d" "10ABC", F::Code128},
        {10, u"123456789012", false, "1234567890128", F::EAN13},
        {10, u"4006381333931", false, "4006381333931", F::EAN13},
        {11, u"1234567", false, "12345670", F::EAN8},
        {12, u"01234567890", false, "012345678905", F::UPCA},
        {12, u"123456789012", false, "123456789012", F::UPCA},
        // Whole numbers from '0' print as themselves; the twelve-digit form of older templates
        // and the thirteen-digit form print the number they stand for.
        {12, u"012345678905", false, "012345678905", F::UPCA},
        {12, u"036000291452", false, "036000291452", F::UPCA},
        {12, u"001234567890", false, "012345678905", F::UPCA},
        {12, u"0036000291452", false, "036000291452", F::UPCA},
        {13, u"4210000526", false, "04252614", F::UPCE},
        {14, u"4210000526", false, "14252611", F::UPCE},
    };
    return cases;
}

// Gives the caller a shape that is set up but not drawn. Tests change m_layout or the font on the
// result, and must do so before OnDraw for it to show in the picture.
std::unique_ptr<CFOPBarcodeShape> NewShape(int nId, const CString& strText, bool bCheck, const CRect& rc,
                                           int nOrientation = 0)
{
    auto p = std::make_unique<CFOPBarcodeShape>();
    p->Create(rc);
    p->SetCatalogId(nId);
    p->SetCheckFlag(bCheck);
    p->SetValueText(strText);
    p->SetPropString(P_ID_FONT_FACENAME, u"Arial");
    p->SetPropInt(P_ID_FONT_HEIGHT, 12);
    p->SetPropColor(P_ID_FONT_COLOR, RGB(0, 0, 0));
    p->SetPropColor(P_ID_LINE_COLOR, RGB(0, 0, 0));
    p->m_layout.nOrientation = nOrientation;
    return p;
}

QImage DrawOnScreen(CFOPBarcodeShape& shape, int cx, int cy)
{
    // The device context is local, so the picture is flushed first and then deep-copied; the
    // returned image stays valid after dc is gone.
    CImageDC dc(cx, cy);
    shape.OnDraw(&dc);
    dc.Flush();
    return dc.GetImage()->copy();
}

// Keeps its defaults when nothing valid was decoded, so a failed read shows up as an empty text in
// the comparison.
struct Read {
    std::string text;
    std::string identifier;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
};

Read ReadSymbol(const QImage& image, ZXing::BarcodeFormat format, bool bExtended)
{
    // ImageView only points at the pixels, so this image has to stay alive until ReadBarcode
    // returns. The row stride is passed on as well, because QImage pads each row to a multiple of
    // four bytes.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    // Limiting the search to the expected format means the right text found under another
    // symbology cannot pass.
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    // Without this the reader drops the Codabar start and stop letters, and "B1234B" would come
    // back as "1234".
    hints.setReturnCodabarStartEnd(true);
    // Extended Code 39 writes a lower-case letter as a pair, such as "+A" for "a". Only id 5 asks
    // for the pairs to be folded back; id 4 keeps "$/+%" as plain characters.
    hints.setTryCode39ExtendedMode(bExtended);
    const ZXing::Result r = ZXing::ReadBarcode(
        ZXing::ImageView(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                         static_cast<int>(gray.bytesPerLine())),
        hints);
    Read read;
    if (r.isValid()) {
        read.text = ZXing::TextUtfEncoding::ToUtf8(r.text());
        read.identifier = r.symbologyIdentifier();
        read.format = r.format();
    }
    return read;
}

TEST(LinearDecode, EveryIdReadsBackOnScreenInEachOrientation)
{
    for (const DecodeCase& c : DecodeCases())
        for (int nOrientation = 0; nOrientation < 4; ++nOrientation) {
            // Orientations 2 and 3 run the symbol vertically, so the 1800 by 180 rectangle is
            // swapped to 180 by 1800 to keep the long side along the bars' sequence.
            const bool bTurned = nOrientation >= 2;
            const CRect rc = bTurned ? CRect(20, 20, 200, 1820) : CRect(20, 20, 1820, 200);
            auto p = NewShape(c.nId, c.pszText, c.bCheck, rc, nOrientation);
            // The extra 20 pixels on the right and bottom match the rectangle's offset at the left
            // and top, leaving white on all sides.
            const QImage image = DrawOnScreen(*p, rc.right + 20, rc.bottom + 20);
            // Read after drawing, so an encoder error is reported with its own message beside the
            // failed read.
            EXPECT_TRUE(p->GetEncoder()->GetLastError().IsEmpty()) << U8(p->GetEncoder()->GetLastError());
            const Read r = ReadSymbol(image, c.format, c.nId == 5);
            EXPECT_EQ(r.text, c.decoded) << "id " << c.nId << " orientation " << nOrientation;
            // The identifier "]C1" marks a GS1-128 symbol, one with FNC1 in first position. The
            // decoded text alone would not show that character.
            if (c.nId == 22) {
                EXPECT_EQ(r.identifier, "]C1");
            }
        }
}

TEST(LinearDecode, Code39CheckCharacterIsTheOneDecodersValidate)
{
    auto p = NewShape(4, u"CODE39", true, CRect(20, 20, 620, 180));
    const QImage gray = DrawOnScreen(*p, 640, 200).convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code39);
    // With validation on, a wrong check character makes the result invalid, and a right one is
    // removed from the text. That is why "CODE39" is expected here and "CODE39W" in the table.
    hints.setValidateCode39CheckSum(true);
    const ZXing::Result r = ZXing::ReadBarcode(
        ZXing::ImageView(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                         static_cast<int>(gray.bytesPerLine())),
        hints);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(ZXing::TextUtfEncoding::ToUtf8(r.text()), "CODE39");
}

TEST(LinearDecode, EveryIdReadsBackFromThePrintedPage)
{
    TempFolder tmp;
    int nPage = 0;
    for (const DecodeCase& c : DecodeCases()) {
        // Each case is printed in one orientation, cycling 0, 1, 2, 3 through the table. The
        // counter has already moved on when the file name is built, so the first case uses
        // orientation 0 and page1.pdf.
        const int nOrientation = nPage++ % 4;
        const bool bTurned = nOrientation >= 2;
        const CRect rc = bTurned ? CRect(150, 100, 600, 2400) : CRect(100, 150, 2400, 600);
        const std::string strPdf = tmp / ("page" + std::to_string(nPage) + ".pdf");
        {
            // Scoped to this inner block so that the document is ended and the context destroyed
            // before the file is opened for rendering below.
            CPdfDC dc;
            // A strip of paper along the symbol.
            ASSERT_TRUE(dc.Create(CString::FromUtf8(strPdf), bTurned ? 600 : 2100, bTurned ? 2100 : 600, 300));
            dc.StartDoc(u"linear");
            dc.StartPage();
            auto p = NewShape(c.nId, c.pszText, c.bCheck, rc, nOrientation);
            p->SetPropInt(P_ID_FONT_HEIGHT, 36);
            // A quiet zone of a few modules at this resolution.
            p->m_layout.nMargin = 40;
            p->OnDraw(&dc);
            EXPECT_TRUE(p->GetEncoder()->GetLastError().IsEmpty()) << U8(p->GetEncoder()->GetLastError());
            dc.EndPage();
            dc.EndDoc();
        }
        const QImage page = barcodetest::PdfPage(strPdf, 300);
        // Fatal, unlike the text comparison below: a page that failed to render has no pixels to
        // decode, and the remaining cases are not run.
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(ReadSymbol(page, c.format, c.nId == 5).text, c.decoded) << "id " << c.nId << " orientation " << nOrientation;
    }
}

TEST(LinearDecode, AddOnsReadBackWithZbar)
{
    // pszRead includes the type prefix zbarimg prints. A single digit for id 16 is padded, so "7"
    // has to read as "07".
    struct Case {
        int nId;
        const char16_t* pszText;
        const char* pszRead;
    };
    for (const Case& c : {Case{16, u"34", "EAN-2:34"}, Case{16, u"7", "EAN-2:07"}, Case{17, u"67890", "EAN-5:67890"},
                          Case{17, u"52495", "EAN-5:52495"}}) {
        auto p = NewShape(c.nId, c.pszText, false, CRect(40, 40, 340, 200));
        const QImage image = DrawOnScreen(*p, 380, 240);
        // zbar leaves the two add-on symbologies off by default, so both are enabled by name.
        EXPECT_EQ(barcodetest::Zbar(image, "-Sean2.enable -Sean5.enable"), c.pszRead) << U8(c.pszText);
    }
}

// ---- Modules against zint

std::string Run(const std::string& cmd)
{
    // Gathers standard output in pieces of up to 511 characters, so long lines are joined again.
    // If the command cannot be started the result is empty; its exit status is not looked at.
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof(buf), p))
            out += buf;
        ::pclose(p);
    }
    return out;
}

// zint's modules, one string of '0' and '1' per row, trailing spaces dropped.
std::vector<std::string> ZintRows(int nSymbology, const std::string& strData, const std::string& strOptions = "")
{
    // Single quotes keep the shell from expanding characters such as '$' in the data, so the data
    // itself must not contain a single quote. Error output is merged in so that it can appear in a
    // failed comparison.
    const std::string out = Run("zint -b " + std::to_string(nSymbology) + " " + strOptions + " --dump -d '" + strData +
                                "' 2>&1");
    std::vector<std::string> rows;
    std::string row;
    for (char ch : out) {
        // A row is stored only when its newline arrives. The dump is in hex digits of four
        // modules, so the last digit may carry padding: 95 modules of EAN-13 take 24 digits, or 96
        // bits. Trimming zeros loses no bar, since a symbol ends with one.
        if (ch == '\n') {
            while (!row.empty() && row.back() == '0')
                row.pop_back();
            rows.push_back(row);
            row.clear();
            continue;
        }
        if (ch == ' ')
            continue;
        const int v = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : std::toupper(ch) - 'A' + 10;
        // A character outside the hex range means a message instead of a dump. In "Error", 'E'
        // passes as 14 but 'r' gives 27, and the whole output is returned as one row so that the
        // mismatch prints it.
        if (v < 0 || v > 15)
            return {out};
        // Highest bit first, so 'A' becomes "1010".
        for (int bit = 3; bit >= 0; --bit)
            row += (v >> bit) & 1 ? '1' : '0';
    }
    return rows;
}

// Bars and spaces of one row of the image, from the first bar to the last, as pixel runs.
std::vector<int> PixelRuns(const QImage& image, int y)
{
    std::vector<int> runs;
    // The first and last dark pixels bound the symbol, which leaves the white margins out of the
    // runs. A row without dark pixels returns an empty list.
    int x0 = -1, x1 = -1;
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
            x0 = x0 < 0 ? x : x0;
            x1 = x;
        }
    if (x0 < 0)
        return runs;
    // The scan starts on a dark pixel and colours alternate, so even indexes are bars and odd ones
    // spaces. Two white, three dark, three white and one dark pixel give {3, 3, 1}. Callers rely
    // on this parity.
    bool bDark = true;
    int n = 0;
    for (int x = x0; x <= x1; ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        if (d != bDark) {
            runs.push_back(n);
            n = 0;
            bDark = d;
        }
        ++n;
    }
    // The loop stores a run only when the colour changes, so the final bar is added here.
    runs.push_back(n);
    return runs;
}

// Used both to draw and to measure, so the picture and the conversions back to modules stay in
// step.
constexpr int kModule = 3;

// The shape's bars at three pixels a module, without text.
QImage DrawModules(int nId, const CString& strText, bool bCheck)
{
    // The bars lie between y = 20 and y = 140; the tests sample rows 26, 100 and 130, which must
    // stay inside this band if the rectangle changes.
    auto p = NewShape(nId, strText, bCheck, CRect(20, 20, 2620, 140));
    // Hidden so that no glyph pixels can be taken for bars in the sampled rows.
    p->m_layout.bShowText = FALSE;
    p->m_layout.bFixedModuleWidth = TRUE;
    p->m_layout.fModuleWidth = static_cast<float>(kModule);
    p->m_layout.nBarAlignment = 0;
    const QImage image = DrawOnScreen(*p, 2660, 160);
    EXPECT_TRUE(p->GetEncoder()->GetLastError().IsEmpty()) << U8(p->GetEncoder()->GetLastError());
    return image;
}

std::string ModulesOf(const std::vector<int>& runs)
{
    // Each run is rounded to the nearest whole module, so a bar of 4 pixels counts as one and of 5
    // as two. Runs {3, 6, 3} become "1001".
    std::string s;
    for (std::size_t i = 0; i < runs.size(); ++i)
        s += std::string(static_cast<std::size_t>((runs[i] + kModule / 2) / kModule), i % 2 == 0 ? '1' : '0');
    return s;
}

// 'n' and 'w' for each element: wide is anything above the narrowest.
std::string NarrowWide(const std::vector<int>& runs, int nNarrow)
{
    // The limit is one and a half narrow widths, kept in integers: at 3 pixels a run of 4 is
    // narrow and 5 is wide. Ratios of 2:1 and 3:1 therefore give the same string, and only the
    // pattern is compared.
    std::string s;
    for (int n : runs)
        s += 2 * n > 3 * nNarrow ? 'w' : 'n';
    return s;
}

std::vector<int> ModuleRuns(const std::string& bits)
{
    // Splits the bits into lengths of equal digits, so "110100" gives {2, 1, 1, 2}. Each pass
    // consumes at least one digit, and an empty string gives no runs.
    std::vector<int> runs;
    for (std::size_t i = 0; i < bits.size();) {
        std::size_t j = i;
        while (j < bits.size() && bits[j] == bits[i])
            ++j;
        runs.push_back(static_cast<int>(j - i));
        i = j;
    }
    return runs;
}

TEST(LinearModules, EanUpcAddOnsCode93AndCode128MatchZintModuleForModule)
{
    struct Case {
        int nId;
        const char16_t* pszText;
        int nZint;
        const char* pszZintData;
    };
    // For UPC-E the shape takes ten digits, while zint takes the number system digit and the six
    // compressed ones. "1220000345" keeps 12 and 345 and ends in 2, giving "0123452"; "1230000045"
    // keeps 123 and 45 and ends in 3, giving "0123453".
    const Case cases[] = {
        {10, u"123456789012", 13, "123456789012"},
        {10, u"400638133393", 13, "400638133393"},
        {11, u"1234567", 13, "1234567"},
        {12, u"01234567890", 34, "01234567890"},
        {13, u"4210000526", 37, "0425261"},
        {13, u"0123000006", 37, "0012364"},
        // The edges of each compression: third maker digit 2 against 3, last product digit 5.
        {13, u"1220000345", 37, "0123452"},
        {13, u"1230000045", 37, "0123453"},
        {13, u"1234500005", 37, "0123455"},
        {14, u"4210000526", 37, "1425261"},
        {16, u"34", 13, "34"},
        {16, u"05", 13, "05"},
        {17, u"67890", 13, "67890"},
        {17, u"52495", 13, "52495"},
        {6, u"TEST93", 25, "TEST93"},
        {6, u"CODE 93-$/+%", 25, "CODE 93-$/+%"},
        {7, u"abc", 25, "abc"},
        {18, u"1234", 20, "1234"},
        {18, u"ABC", 20, "ABC"},
        {18, u"Hello World", 20, "Hello World"},
        {21, u"123456", 20, "123456"},
    };
    for (const Case& c : cases) {
        const QImage image = DrawModules(c.nId, c.pszText, false);
        const std::vector<std::string> rows = ZintRows(c.nZint, c.pszZintData);
        // Must stop the test here, because back() on an empty list is undefined; the list is empty
        // when zint produced no output.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(ModulesOf(PixelRuns(image, 100)), rows.back()) << "id " << c.nId << " " << U8(c.pszText);
    }
}

TEST(LinearModules, WidthSymbologiesMatchZintsNarrowAndWideElements)
{
    struct Case {
        int nId;
        const char16_t* pszText;
        bool bCheck;
        int nZint;
        const char* pszZintData;
        const char* pszOptions;
    };
    // The zint data spells out what the shape adds by itself: the leading zero of "012345" and the
    // start and stop letters around the Codabar text.
    const Case cases[] = {
        {3, u"123456", false, 3, "123456", ""},
        {3, u"12345", false, 3, "012345", ""},
        {4, u"CODE39", true, 8, "CODE39", "--vers=1"},
        {4, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", false, 8, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", ""},
        {5, u"a+b", false, 9, "a+b", ""},
        {0, u"40156-$:/.+", false, 18, "B40156-$:/.+B", ""},
        {1, u"1234567890", false, 7, "1234567890", ""},
        {2, u"1234567890", false, 2, "1234567890", ""},
        {15, u"123-45", false, 1, "123-45", "--vers=1"},
        {15, u"0-9", false, 1, "0-9", "--vers=1"},
        {8, u"1234567", false, 47, "1234567", "--vers=1"},
        {8, u"80523", false, 47, "80523", "--vers=1"},
    };
    for (const Case& c : cases) {
        const QImage image = DrawModules(c.nId, c.pszText, c.bCheck);
        const std::vector<std::string> rows = ZintRows(c.nZint, c.pszZintData, c.pszOptions);
        ASSERT_FALSE(rows.empty());
        const std::vector<int> zint = ModuleRuns(rows.back());
        // Each side is judged by its own narrow width, 3 pixels for the drawing and 1 module for
        // zint, so differing wide-to-narrow ratios do not matter.
        EXPECT_EQ(NarrowWide(PixelRuns(image, 100), kModule), NarrowWide(zint, 1))
            << "id " << c.nId << " " << U8(c.pszText);
    }
}

TEST(LinearModules, PostNetTallAndShortBarsMatchZint)
{
    // Covers the five, nine and eleven digit lengths.
    for (const char16_t* pszText : {u"12345", u"555551237", u"12345678901"}) {
        const QImage image = DrawModules(9, pszText, false);
        const std::vector<std::string> rows = ZintRows(40, CString(pszText).ToUtf8());
        // Two rows are needed to tell heights apart. With one, tops and all would be the same row
        // and each bar would count as full.
        ASSERT_GE(rows.size(), 2u) << rows.front();
        // zint: the first row holds the tall bars' tops, the last every bar.
        std::string strZint;
        const std::string& tops = rows.front();
        const std::string& all = rows.back();
        // A bar begins where a '1' follows a '0' or opens the row, so each is counted once. The
        // length test on tops is needed because ZintRows trims trailing spaces, which can leave
        // that row shorter.
        for (std::size_t x = 0; x < all.size(); ++x)
            if (all[x] == '1' && (x == 0 || all[x - 1] == '0'))
                strZint += x < tops.size() && tops[x] == '1' ? 'f' : 'h';
        // Ours: every bar reaches the bottom of the bar band; the full ones its top.
        const std::vector<int> bottom = PixelRuns(image, 130);
        std::string strOurs;
        int x = 0;
        // PixelRuns does not return where its first bar starts, so the same dark pixel is found
        // again here.
        while (x < image.width() && qGray(image.pixel(x, 130)) >= 128)
            ++x;
        for (std::size_t i = 0; i < bottom.size(); ++i) {
            // x is the left edge of run i, so x + 1 is the middle of a three-pixel bar. Row 26
            // lies just below the top of the band, where only a full bar is dark.
            if (i % 2 == 0)
                strOurs += qGray(image.pixel(x + 1, 26)) < 128 ? 'f' : 'h';
            // Moves past spaces as well as bars, keeping x at the left edge of the next run.
            x += bottom[i];
        }
        EXPECT_EQ(strOurs, strZint) << U8(pszText);
    }
}

}  // namespace
