// The linear encoder framework: layout, the five errors, turning, and the check characters.
#include "dc.h"
#include "gdiplus.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "vdp/fobarcodeencoder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Gdiplus::RectF;

// An encoder whose alphabet and patterns the test gives; the prepared text is the text.
class PatternEncoder : public FOBarcodeEncoder {
public:
    PatternEncoder(const char16_t* pszAlphabet, std::vector<std::pair<const char16_t*, const char16_t*>> patterns)
    {
        m_strAlphabet = pszAlphabet;
        for (const auto& [key, pattern] : patterns)
            m_patterns.SetAt(CString(key), CString(pattern));
    }
    CString PrepareText(CString strText) override { return strText; }
    CString GetAlphabet() override { return m_strAlphabet; }
    CString GetSampleText() override { return u"01"; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    bool IsValidText(CString) override { return m_bValid; }

    bool m_bValid = true;
};

// "0" and "1" are 4 modules each, "2" is 10; 'X' may be in the alphabet but has no pattern.
PatternEncoder MakeEncoder() { return PatternEncoder(u"012X", {{u"0", u"1111"}, {u"1", u"2011"}, {u"2", u"55"}}); }

class TestHost : public FOBarcodeHost {
public:
    TestHost()
    {
        m_shape.SetPropString(P_ID_FONT_FACENAME, u"Arial");
        m_shape.SetPropInt(P_ID_FONT_HEIGHT, 12);
        m_shape.SetPropColor(P_ID_FONT_COLOR, RGB(0, 0, 0));
        m_shape.SetPropColor(P_ID_LINE_COLOR, RGB(255, 0, 0));
    }
    CString GetBarcodeText() override { return m_strText; }
    CFODrawShape* GetPropertyShape() override { return &m_shape; }

    CFODrawShape m_shape;
    CString m_strText = u"0101";
};

// The DC's picture after the encoder drew the host into the rectangle.
QImage Draw(FOBarcodeEncoder& encoder, TestHost& host, const RectF& rect, int cx = 420, int cy = 320)
{
    CImageDC dc(cx, cy);
    {
        Gdiplus::Graphics g(&dc);
        g.SetPageUnit(Gdiplus::UnitPixel);
        encoder.DrawBarcode(&g, rect, &host);
    }
    dc.Flush();
    return dc.GetImage()->copy();
}

bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
bool IsDark(QRgb c) { return qRed(c) < 120 && qGreen(c) < 120 && qBlue(c) < 120; }
// White under the error fill: red at alpha 65.
bool IsErrorTint(QRgb c) { return qRed(c) == 255 && std::abs(qGreen(c) - 190) <= 3 && std::abs(qBlue(c) - 190) <= 3; }

int CountInRows(const QImage& img, int y0, int y1, bool (*pred)(QRgb))
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width(); ++x)
            n += pred(img.pixel(x, y)) ? 1 : 0;
    return n;
}

struct ErrorCase {
    const char* pszName;
    float w, h;
    const char16_t* pszText;
    bool bValid;
    BOOL bFixedWidth;
    float fModuleWidth;
    const char* pszError;  // "" for a drawn barcode
};

// With the margin 10, 20 across is the least room; the text band needs about 16 rows.
const ErrorCase kErrors[] = {
    {"NarrowerThanTwoMargins", 19, 100, u"0101", true, FALSE, 2.0f, "CantFitToControl"},
    {"TwoMarginsIsRoomEnoughToTry", 20, 100, u"0101", true, FALSE, 2.0f, "BarCantFitToBounds"},
    {"CharacterOutsideTheAlphabet", 300, 120, u"01Z1", true, FALSE, 2.0f, "InvalidBarcodeText"},
    {"TextTheSymbologyRefuses", 300, 120, u"0101", false, FALSE, 2.0f, "InvalidTextFormat"},
    {"TooLowForTheText", 300, 10, u"0101", true, FALSE, 2.0f, "TextCantFitToBounds"},
    {"FixedModuleTooWide", 300, 100, u"0101", true, TRUE, 20.0f, "BarCantFitToBounds"},
    {"FixedModuleThatFits", 300, 100, u"0101", true, TRUE, 4.0f, ""},
    {"AutoFit", 300, 100, u"0101", true, FALSE, 2.0f, ""},
};

class EncoderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(EncoderErrors, AreDrawnUnderTheRedFillInsteadOfBars)
{
    const ErrorCase& c = GetParam();
    PatternEncoder encoder = MakeEncoder();
    encoder.m_bValid = c.bValid;
    TestHost host;
    host.m_strText = c.pszText;
    host.m_layout.bFixedModuleWidth = c.bFixedWidth;
    host.m_layout.fModuleWidth = c.fModuleWidth;
    const RectF rect(50, 40, c.w, c.h);
    const QImage img = Draw(encoder, host, rect);
    EXPECT_EQ(encoder.GetLastError().ToUtf8(), c.pszError);
    const bool bError = *c.pszError != 0;
    // The corners of the rectangle carry the tint exactly when there is an error; nothing
    // of the symbol is drawn then, and nothing ever lands outside the rectangle.
    EXPECT_EQ(IsErrorTint(img.pixel(50, 40)), bError);
    EXPECT_EQ(IsErrorTint(img.pixel(50 + int(c.w) - 1, 40 + int(c.h) - 1)), bError);
    EXPECT_EQ(CountInRows(img, 40, 40 + int(c.h), IsRed) > 0, !bError);
    EXPECT_EQ(img.pixel(49, 39), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(50 + int(c.w) + 1, 40 + int(c.h) + 1), qRgb(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Cases, EncoderErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(EncoderErrorText, TheMessageTakesTheUpperTwoThirdsAndTheTextTheLower)
{
    PatternEncoder encoder = MakeEncoder();
    TestHost host;
    host.m_strText = u"0Z";
    const QImage img = Draw(encoder, host, RectF(0, 0, 300, 120));
    ASSERT_EQ(encoder.GetLastError(), CString(u"InvalidBarcodeText"));
    // The message is centred on row 40, the text on row 80, and nothing lies between.
    EXPECT_GT(CountInRows(img, 34, 46, IsDark), 0);
    EXPECT_GT(CountInRows(img, 74, 86, IsDark), 0);
    EXPECT_EQ(CountInRows(img, 52, 68, IsDark), 0);
    EXPECT_EQ(CountInRows(img, 0, 20, IsDark), 0);
    EXPECT_EQ(CountInRows(img, 100, 120, IsDark), 0);
}

TEST(EncoderLayout, AutoFitStoresTheModuleWidthOfTheRoom)
{
    PatternEncoder encoder = MakeEncoder();
    TestHost host;
    host.m_strText = u"0X12";  // 4 + 0 + 4 + 10 modules: 'X' has no pattern
    Draw(encoder, host, RectF(0, 0, 200, 100));
    // The margin counts twice on each side.
    EXPECT_FLOAT_EQ(host.m_layout.fModuleWidth, (200.0f - 40.0f) / 18.0f);
    Draw(encoder, host, RectF(0, 0, 400, 100));
    EXPECT_FLOAT_EQ(host.m_layout.fModuleWidth, (400.0f - 40.0f) / 18.0f);
    // A fixed width stays as it is.
    host.m_layout.bFixedModuleWidth = TRUE;
    host.m_layout.fModuleWidth = 3.0f;
    Draw(encoder, host, RectF(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(host.m_layout.fModuleWidth, 3.0f);
    EXPECT_TRUE(encoder.GetLastError().IsEmpty());
}

// Columns of the row that are bar-coloured, as a string of '#' and '.'.
std::string RowPattern(const QImage& img, int y, int x0, int x1)
{
    std::string s;
    for (int x = x0; x < x1; ++x)
        s += IsRed(img.pixel(x, y)) ? '#' : '.';
    return s;
}

std::string ColumnPattern(const QImage& img, int x, int y0, int y1)
{
    std::string s;
    for (int y = y0; y < y1; ++y)
        s += IsRed(img.pixel(x, y)) ? '#' : '.';
    return s;
}

TEST(EncoderLayout, BarsAreLaidOutByModulesFromTheAlignedStart)
{
    PatternEncoder encoder = MakeEncoder();
    TestHost host;
    host.m_strText = u"01";  // 1111 then 2011: the space of width 0 joins two bars
    host.m_layout.bFixedModuleWidth = TRUE;
    host.m_layout.fModuleWidth = 4.0f;
    host.m_layout.bShowText = FALSE;
    for (const auto& [nAlign, nStart] : {std::pair{0, 10}, {1, 10 + (180 - 32) / 2}, {2, 10 + 180 - 32}}) {
        host.m_layout.nBarAlignment = nAlign;
        const QImage img = Draw(encoder, host, RectF(0, 0, 200, 50));
        EXPECT_EQ(RowPattern(img, 25, nStart, nStart + 32), "####....####....############....") << nAlign;
        EXPECT_FALSE(IsRed(img.pixel(nStart - 1, 25))) << nAlign;
        EXPECT_FALSE(IsRed(img.pixel(nStart + 33, 25))) << nAlign;
        EXPECT_TRUE(IsRed(img.pixel(nStart, 0)) && IsRed(img.pixel(nStart, 49))) << nAlign;
    }
}

TEST(EncoderLayout, OrientationThreeRunsTheSymbolDownTheRectangle)
{
    PatternEncoder encoder = MakeEncoder();
    TestHost host;
    host.m_strText = u"01";
    host.m_layout.bFixedModuleWidth = TRUE;
    host.m_layout.fModuleWidth = 4.0f;
    host.m_layout.bShowText = FALSE;
    host.m_layout.nBarAlignment = 0;
    host.m_layout.nOrientation = 3;
    // 60 wide and 200 high: the bars take the height as their length and start a margin down.
    const QImage img = Draw(encoder, host, RectF(100, 50, 60, 200));
    EXPECT_TRUE(encoder.GetLastError().IsEmpty());
    EXPECT_EQ(ColumnPattern(img, 130, 60, 92), "####....####....############....");
    EXPECT_EQ(RowPattern(img, 61, 100, 160), std::string(60, '#'));
    EXPECT_EQ(CountInRows(img, 0, 50, IsRed) + CountInRows(img, 250, 320, IsRed), 0);
    EXPECT_FALSE(IsRed(img.pixel(99, 61)));
    EXPECT_FALSE(IsRed(img.pixel(160, 61)));
}

TEST(EncoderLayout, TopAlignedTextLiesAboveTheBarsAndOtherwiseBelow)
{
    for (const auto& [nVert, bAbove] : {std::pair{0, true}, {1, false}, {2, false}}) {
        PatternEncoder encoder = MakeEncoder();
        TestHost host;
        host.m_shape.SetPropInt(P_ID_TEXT_VERT, nVert);
        const QImage img = Draw(encoder, host, RectF(0, 0, 300, 100));
        EXPECT_TRUE(encoder.GetLastError().IsEmpty());
        EXPECT_EQ(CountInRows(img, 0, 4, IsRed) == 0, bAbove) << nVert;
        EXPECT_EQ(CountInRows(img, 96, 100, IsRed) == 0, !bAbove) << nVert;
        EXPECT_EQ(CountInRows(img, 0, 18, IsDark) > 0, bAbove) << nVert;
        EXPECT_EQ(CountInRows(img, 82, 100, IsDark) > 0, !bAbove) << nVert;
    }
}

TEST(EncoderLayout, TheCallersClipAndTransformComeBack)
{
    PatternEncoder encoder = MakeEncoder();
    TestHost host;
    host.m_layout.nOrientation = 3;
    CImageDC dc(300, 200);
    {
        Gdiplus::Graphics g(&dc);
        g.SetPageUnit(Gdiplus::UnitPixel);
        g.SetClip(RectF(0, 0, 150, 200));
        g.TranslateTransform(10, 0);
        encoder.DrawBarcode(&g, RectF(20, 20, 100, 160), &host);
        ASSERT_TRUE(encoder.GetLastError().IsEmpty());
        const Gdiplus::SolidBrush blue(Gdiplus::Color(0, 0, 255));
        g.FillRectangle(&blue, RectF(0, 0, 300, 10));
    }
    dc.Flush();
    // Moved by 10 and cut at 150, as before the barcode.
    const QImage img = dc.GetImage()->copy();
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(12, 5), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(149, 5), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(151, 5), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(12, 12), qRgb(255, 255, 255));
}

TEST(CheckCharacters, ModTenWeightsThreeFromTheRight)
{
    EXPECT_EQ(FOComputeMod10Check(u"0123456789"), u'5');
    EXPECT_EQ(FOComputeMod10Check(u"400638133393"), u'1');  // an EAN 13 with its check digit 1
    EXPECT_EQ(FOComputeMod10Check(u"00000"), u'0');
}

TEST(CheckCharacters, WeightsStartAgainAfterTheLimit)
{
    const CString alphabet(FOBarcodeCapitals);
    struct Case {
        int nLeading;  // 'A's after the 'B'
        int nMaxWeight;
        char16_t chExpect;
    };
    for (const Case& c : {Case{19, 20, u'U'}, Case{20, 20, u'B'}, Case{20, 21, u'V'}, Case{0, 20, u'B'}}) {
        const CString text = CString(u'B') + CString(u'A', c.nLeading);
        EXPECT_EQ(FOComputeWeightedCheck(text, alphabet, c.nMaxWeight, 47), c.chExpect) << c.nLeading;
    }
    // The sum is taken modulo the modulus before the alphabet is indexed.
    EXPECT_EQ(FOComputeWeightedCheck(u"BB", alphabet, 20, 2), u'B');  // 1 + 2 = 3, 3 mod 2 = 1
}

TEST(CheckCharacters, FitDigitsPadsOrCuts)
{
    EXPECT_EQ(FOFitDigits(u"123", 7), CString(u"0000123"));
    EXPECT_EQ(FOFitDigits(u"123456789", 7), CString(u"1234567"));
    EXPECT_EQ(FOFitDigits(u"1234567", 7), CString(u"1234567"));
    EXPECT_EQ(FOFitDigits(CString(), 3), CString(u"000"));
}

}  // namespace
