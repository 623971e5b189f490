// The linear encoders behind the barcode shape's catalogue ids: the symbol each makes of a text,
// what each refuses, the human-readable text and what the shape sets up for each id.
#include "../support/tempfolder.h"
#include "../support/u8text.h"
#include "barcode/linear/folinearencoders.h"
#include "dc.h"
#include "format/formatsupport.h"
#include "page/extabbinding.h"
#include "property/fopropids.h"
#include "vdp/fopbarcodeshape.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The id goes first and the encoder is fetched last, because another id can bring another encoder.
// The flag is a request: ids 6 and 7 keep theirs set even when bCheck is false. The encoder stays
// with the shape, so callers do not delete it.
FOBarcodeEncoder* EncoderOf(CFOPBarcodeShape& shape, int nId, bool bCheck)
{
    shape.SetCatalogId(nId);
    shape.SetCheckFlag(bCheck);
    return shape.GetEncoder();
}

// A prepared Code 128 text holds one character per symbol value, from 0 to 106, many of them
// unprintable. As ints, a failed comparison shows the values themselves.
std::vector<int> Values(const CString& s)
{
    std::vector<int> v;
    for (int i = 0; i < s.GetLength(); ++i)
        v.push_back(s.GetAt(i));
    return v;
}

// The shape drawn on a white image; its encoder's error, empty after a barcode.
CString DrawError(CFOPBarcodeShape& shape, const CString& strText, int cx = 520, int cy = 160)
{
    // The id must be chosen before this call, since selecting one can replace the value text by
    // that encoder's sample.
    shape.SetValueText(strText);
    shape.SetPropString(P_ID_FONT_FACENAME, u"Arial");
    shape.SetPropInt(P_ID_FONT_HEIGHT, 12);
    CImageDC dc(cx + 40, cy + 40);
    shape.SetPosition(CRect(10, 10, 10 + cx, 10 + cy));
    shape.OnDraw(&dc);
    dc.Flush();
    return shape.GetEncoder()->GetLastError();
}

std::vector<float> Widths(CFOPBarcodeShape& shape, int nId, const CString& strText)
{
    shape.SetCatalogId(nId);
    FOWidthArray w;
    FOBarcodeEncoder* p = shape.GetEncoder();
    p->EncodeWidths(p->FilterText(strText), &w);
    std::vector<float> v;
    for (INT_PTR i = 0; i < w.GetSize(); ++i)
        v.push_back(w.GetAt(i));
    return v;
}

TEST(LinearSymbols, EachIdPreparesItsStartStopCheckAndGuardCharacters)
{
    // Letters in an expected symbol can be digits in another bar pattern. In id 10, a to j mean 0
    // to 9: 23e5gh is 234567, and which digits turn into letters carries the leading 1, which has
    // no bars of its own. Id 17 does the same with a checksum: 3 * (6 + 8 + 0) + 9 * (7 + 9) =
    // 186, and its last digit 6 puts the fourth and fifth digits in the other pattern, j and a.
    struct Case {
        int nId;
        bool bCheck;
        const char16_t* pszText;
        const char16_t* pszSymbol;
    };
    // Id 1 weights digits 3 and 1 in turn from the right: 1234 gives 12 + 3 + 6 + 1 = 22, so 8
    // brings it to 30. Id 4 adds the values of CODE39, 12 + 24 + 13 + 14 + 3 + 9 = 75, and 75 mod
    // 43 = 32 is W. Id 3 needs an even number of digits, so 12345 gets a leading zero, while
    // 1234567 with its check digit 0 has eight already. Id 15 gives the short text one check
    // character and the ten digits two.
    const Case cases[] = {
        {0, true, u"1234", u"B1234B"},
        {1, true, u"1234", u"B12348E"},
        {1, false, u"7", u"B7E"},
        {2, false, u"7", u"B7B"},
        {3, false, u"12345", u"012345"},
        {3, false, u"1234", u"1234"},
        {3, true, u"1234567", u"12345670"},
        {3, false, u"1234567", u"01234567"},
        {4, true, u"CODE39", u"*CODE39W*"},
        {4, false, u"CODE39", u"*CODE39*"},
        {5, false, u"abc", u"*+A+B+C*"},
        {5, false, u"a-1", u"*+A-1*"},
        {6, false, u"TEST93", u"*TEST93+6|"},
        {7, false, u"TEST93", u"*TEST93+6|"},
        {7, false, u"a", u"*~A8P|"},
        {8, false, u"1234567", u"*12345674|"},
        {9, false, u"12345", u"*123455*"},
        {15, false, u"123-45", u"*123-455*"},
        {15, false, u"0123456789", u"*012345678903*"},
        {10, false, u"123456789012", u"*23e5gh|890128*"},
        {11, false, u"1234567", u"*1234|5670*"},
        {12, false, u"001234567890", u"*012345|678905*"},
        {13, false, u"4210000526", u"*e2fc61<"},
        {14, false, u"4210000526", u"*42f2gb<"},
        {16, false, u"34", u">d-4"},
        {17, false, u"67890", u">6-7-8-j-a"},
    };
    CFOPBarcodeShape shape;
    for (const Case& c : cases) {
        FOBarcodeEncoder* p = EncoderOf(shape, c.nId, c.bCheck);
        ASSERT_NE(p, nullptr) << c.nId;
        EXPECT_EQ(U8(p->PrepareText(c.pszText)), U8(c.pszSymbol)) << "id " << c.nId << " " << U8(c.pszText);
    }
}

TEST(LinearSymbols, Code128ChoosesItsSetsAndCheckValue)
{
    // Values 103, 104 and 105 start in set A, B or C, 99 and 100 change to C and B, and 106 stops.
    // The value before the stop is the start plus each value times its position, mod 103: for 12
    // that is 104 + 17 * 1 + 18 * 2 = 157, and 157 - 103 = 54.
    struct Case {
        int nId;
        const char16_t* pszText;
        std::vector<int> values;
    };
    // Set C takes digits in pairs, so an odd run leaves one over: 12345 sends 1 in B, then 23 and
    // 45 in C. For id 22 the '#' becomes FNC1 (102), and another FNC1 follows the start without
    // being typed. The \x01 literal is kept apart from the a because a hex escape would swallow
    // the a as one more digit.
    const Case cases[] = {
        {18, u"12", {104, 17, 18, 54, 106}},
        {18, u"1234", {105, 12, 34, 82, 106}},
        {18, u"12345", {104, 17, 99, 23, 45, 53, 106}},
        {18, u"123456789", {105, 12, 34, 100, 21, 99, 67, 89, 29, 106}},
        {18, u"ABC", {104, 33, 34, 35, 1, 106}},
        {18, u"A1234B", {104, 33, 99, 12, 34, 100, 34, 78, 106}},
        {18, u"\x01" u"a", {103, 65, 100, 65, 48, 106}},
        {19, u"ABC", {103, 33, 34, 35, 0, 106}},
        {21, u"1234", {105, 12, 34, 82, 106}},
        {22, u"0112345678901231#10ABC",
         {105, 102, 1, 12, 34, 56, 78, 90, 12, 31, 100, 102, 17, 16, 33, 34, 35, 20, 106}},
    };
    CFOPBarcodeShape shape;
    for (const Case& c : cases) {
        FOBarcodeEncoder* p = EncoderOf(shape, c.nId, false);
        EXPECT_EQ(Values(p->PrepareText(c.pszText)), c.values) << "id " << c.nId << " " << U8(c.pszText);
    }
    // The marker of FNC1 is one of the eleven that stand for the values 96 to 106.
    EXPECT_EQ(kCode128Fnc1Marker, kCode128FirstMarker + (102 - 96));
    // Every value has its pattern: eleven modules, the stop thirteen.
    FOBarcodeEncoder* p = EncoderOf(shape, 18, false);
    for (int v = 0; v <= 106; ++v) {
        CString strPattern;
        ASSERT_TRUE(p->GetPatternMap()->Lookup(CString(static_cast<char16_t>(v)), strPattern)) << v;
        FOWidthArray w;
        p->AppendPatternWidths(strPattern, &w);
        EXPECT_FLOAT_EQ(p->GetTotalWidth(&w), v == 106 ? 13.0f : 11.0f) << v;
    }
}

TEST(LinearSymbols, TextsOutsideAnIdsAlphabetOrFormatShowTheirError)
{
    struct Case {
        int nId;
        const char16_t* pszText;
        const char16_t* pszError;
    };
    // InvalidBarcodeText means a character outside the alphabet, InvalidTextFormat allowed
    // characters in a wrong length, number or check digit: for id 21, 12A4 has a letter and 123 an
    // odd count of digits. Id 13 takes numbers whose zeros can be squeezed out. After 12345 the
    // last five digits may be 00005 but not 00004, and after 12200 they may not reach 01000.
    const Case cases[] = {
        {4, u"abc", u"InvalidBarcodeText"},
        {5, u"abc", u""},
        {0, u"A1234A", u"InvalidBarcodeText"},
        {0, u"1234", u""},
        {19, u"abc", u"InvalidBarcodeText"},
        {20, u"\x01", u"InvalidBarcodeText"},
        {21, u"123", u"InvalidTextFormat"},
        {21, u"12A4", u"InvalidBarcodeText"},
        {18, u"\u00E9", u"InvalidBarcodeText"},
        {15, u"12A", u"InvalidBarcodeText"},
        {8, u"12-3", u"InvalidBarcodeText"},
        {9, u"12.3", u"InvalidBarcodeText"},
        {13, u"1234567890", u"InvalidTextFormat"},
        {13, u"4210000526", u""},
        {13, u"1234500005", u""},
        {13, u"1234500004", u"InvalidTextFormat"},
        {13, u"1220001000", u"InvalidTextFormat"},
        // One digit too long: the last must be the check digit.
        {10, u"1234567890128", u""},
        {10, u"1234567890127", u"InvalidTextFormat"},
        {11, u"12345670", u""},
        {11, u"12345671", u"InvalidTextFormat"},
        {12, u"123456789012", u""},
        {12, u"123456789013", u"InvalidTextFormat"},
        {12, u"012345678901", u""},
    };
    CFOPBarcodeShape shape;
    // Create comes before the ids are set, because it puts the shape on id 10.
    shape.Create(CRect(10, 10, 530, 170));
    for (const Case& c : cases) {
        shape.SetCatalogId(c.nId);
        EXPECT_EQ(U8(DrawError(shape, c.pszText)), U8(c.pszError)) << "id " << c.nId << " " << U8(c.pszText);
    }
}

// A caption typed on a shape of no template page (its label edited on a plain canvas) with a
// wrong check digit shows the error, as the same value does on a template page; a right one is
// drawn as its number.
TEST(LinearSymbols, ACaptionWithAWrongCheckDigitShowsTheErrorInsteadOfAnotherNumber)
{
    struct Case {
        int nId;
        const char16_t* pszCaption;
        const char16_t* pszError;
        const char16_t* pszDrawn;  // the digits the symbol carries, when drawn
    };
    // The check digit brings the sum, weighted 1 and 3 in turn, to a multiple of ten: 400638133393
    // gives 89, so 1 is right and 2 is refused. Given twelve digits, id 10 adds the 1 itself.
    const Case cases[] = {
        {10, u"4006381333932", u"InvalidTextFormat", nullptr},
        {10, u"4006381333931", u"", u"4006381333931"},
        {10, u"400638133393", u"", u"4006381333931"},
        {11, u"96385075", u"InvalidTextFormat", nullptr},
        {11, u"96385074", u"", u"96385074"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.pszCaption));
        CFOPBarcodeShape shape;
        shape.Create(CRect(10, 10, 530, 170));
        shape.SetCatalogId(c.nId);
        shape.SetCaption(c.pszCaption);
        shape.SetPropString(P_ID_FONT_FACENAME, u"Arial");
        shape.SetPropInt(P_ID_FONT_HEIGHT, 12);
        CImageDC dc(560, 200);
        shape.OnDraw(&dc);
        dc.Flush();
        EXPECT_EQ(U8(shape.GetEncoder()->GetLastError()), U8(c.pszError));
        if (c.pszDrawn) {
            auto* pEan = dynamic_cast<FOEan13Encoder*>(shape.GetEncoder());
            ASSERT_NE(pEan, nullptr);
            const CString strDigits = pEan->FilterText(shape.GetBarcodeText());
            // FilterText leaves the data digits without their check digit and ComputeCheckChar
            // supplies it again: 4006381333931 becomes 400638133393 and must come back whole.
            EXPECT_EQ(U8(strDigits + pEan->ComputeCheckChar(strDigits)), U8(c.pszDrawn));
        }
    }
}

// DrawError shows that the value is accepted and leaves the box and font set; the second drawing
// then goes on a new picture of fixed size, so two results can be compared pixel by pixel. The
// check is an EXPECT because a fatal ASSERT cannot stand in a function that returns a value.
QImage DrawValue(CFOPBarcodeShape& shape, int nId, const CString& strValue)
{
    shape.SetCatalogId(nId);
    EXPECT_TRUE(DrawError(shape, strValue).IsEmpty()) << nId << " " << U8(strValue);
    CImageDC dc(560, 200);
    shape.OnDraw(&dc);
    dc.Flush();
    return dc.GetImage()->copy();
}

TEST(LinearSymbols, TheSymbolCarriesThePrintedFittedDigits)
{
    struct Case {
        int nId;
        const char16_t* pszValue;
        const char16_t* pszPrinted;
    };
    CFOPBarcodeShape shape;
    shape.Create(CRect(10, 10, 530, 170));
    // Each pair has to give one and the same picture. A correct check digit makes no difference, a
    // short number is filled with zeros on the left, and id 17 drops what follows its fifth digit.
    for (const Case& c : {Case{10, u"1234567890128", u"123456789012"}, Case{11, u"12345670", u"1234567"},
                          Case{12, u"123456789012", u"12345678901"}, Case{10, u"12345", u"000000012345"},
                          Case{17, u"678901", u"67890"}, Case{13, u"210000526", u"0210000526"}}) {
        const QImage value = DrawValue(shape, c.nId, c.pszValue);
        EXPECT_TRUE(value == DrawValue(shape, c.nId, c.pszPrinted)) << c.nId << " " << U8(c.pszValue);
    }
    EXPECT_EQ(Widths(shape, 10, u"1234567890128").size(), 3u + 6 * 4 + 5 + 6 * 4 + 3);
    FOBarcodeEncoder* p = EncoderOf(shape, 12, false);
    EXPECT_EQ(U8(p->FilterText(u"123456789012")), "0123456789012");
    EXPECT_EQ(U8(p->FilterText(u"01234567890")), "0012345678905");
    // Thirteen digits that do not start with 0 keep their last eleven, 34567890123, and get a new
    // check digit: 3 * 28 + 20 = 104, so 6.
    EXPECT_EQ(U8(p->FilterText(u"1234567890123")), "0345678901236");
}

// UPC-A texts: what the shape stores, that storing it again changes nothing, and which are errors.
TEST(LinearSymbols, UpcATextsKeepTheirNumber)
{
    struct Case {
        const char16_t* pszText;
        const char* pszStored;
        bool bValid;
    };
    // A wrong check digit is stored as typed. Correcting it would turn a mistyped number into
    // another valid one and hide the mistake from IsValidText. For 123 the eleven digits are
    // 00000000123, and 3 * (1 + 3) + 2 = 14 gives the check digit 6.
    const Case cases[] = {
        {u"012345678905", "0012345678905", true},   // whole number from '0'
        {u"036000291452", "0036000291452", true},
        {u"123456789012", "0123456789012", true},   // whole number, number system 1
        {u"03600029145", "0036000291452", true},    // eleven digits get their check digit
        {u"123", "0000000001236", true},
        {u"001234567890", "001234567890", true},    // stored by older templates
        {u"123456789013", "123456789013", false},   // wrong check digit
        {u"0036000291453", "0036000291453", false},
    };
    CFOPBarcodeShape shape;
    shape.Create(CRect(10, 10, 530, 170));
    FOBarcodeEncoder* p = EncoderOf(shape, 12, false);
    for (const Case& c : cases) {
        const CString strStored = p->FilterText(c.pszText);
        EXPECT_EQ(U8(strStored), c.pszStored) << U8(c.pszText);
        // A second pass that took the added 0 or the check digit for data would shift the number.
        EXPECT_EQ(U8(p->FilterText(strStored)), c.pszStored) << U8(c.pszText);
        EXPECT_EQ(p->IsValidText(strStored), c.bValid) << U8(c.pszText);
        shape.SetValueText(c.pszText);
        CImageDC dc(560, 200);
        shape.OnDraw(&dc);
        EXPECT_EQ(shape.GetEncoder()->GetLastError().IsEmpty(), c.bValid) << U8(c.pszText);
    }
}

// EAN and UPC shapes measure their side digits again when the font changes.
TEST(LinearSymbols, TheLayoutFollowsAFontChange)
{
    auto draw = [](CFOPBarcodeShape& shape, int nHeight) {
        shape.SetPropString(P_ID_FONT_FACENAME, u"Arial");
        shape.SetPropInt(P_ID_FONT_HEIGHT, nHeight);
        CImageDC dc(560, 200);
        shape.OnDraw(&dc);
        dc.Flush();
        EXPECT_TRUE(shape.GetEncoder()->GetLastError().IsEmpty());
        return dc.GetImage()->copy();
    };
    // The reused shape is drawn at 12 and then at 30, the fresh one at 30 alone. If measures of
    // the first drawing survived, the two pictures at 30 would differ.
    for (int nId : {10, 12, 13}) {
        CFOPBarcodeShape reused, fresh;
        for (CFOPBarcodeShape* p : {&reused, &fresh}) {
            p->Create(CRect(10, 10, 530, 170));
            p->SetCatalogId(nId);
        }
        const QImage small = draw(reused, 12), large = draw(fresh, 30);
        // Shows that the height reaches the picture; without this the next check could pass with
        // the font ignored.
        EXPECT_FALSE(small == large) << nId;
        EXPECT_TRUE(draw(reused, 30) == large) << nId;
    }
}

TEST(LinearSymbols, PostNetHasFramedFullAndHalfBarsTwoModulesApart)
{
    CFOPBarcodeShape shape;
    // The digits add up to 15, so the check digit is 5. Six digits of five bars and two frame bars
    // make 32, and at two modules a bar that is 64.
    const std::vector<float> w = Widths(shape, 9, u"12345");
    ASSERT_EQ(w.size(), 32u);
    FOWidthArray array;
    for (float f : w)
        array.Add(f);
    EXPECT_FLOAT_EQ(shape.GetEncoder()->GetTotalWidth(&array), 64.0f);
    // Frame bar, then 1 = half half half full full.
    const std::vector<float> head = {0.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f};
    // An entry here is not a width but the part of the height missing at the top: 0 for a full
    // bar, 0.5 for a half one.
    EXPECT_EQ(std::vector<float>(w.begin(), w.begin() + 6), head);
    EXPECT_FLOAT_EQ(w[31], 0.0f);

    // Drawn: full bars reach the top of the bar band, half bars only its lower half.
    shape.Create(CRect(10, 10, 330, 110));
    shape.SetCatalogId(9);
    shape.m_layout.bShowText = FALSE;
    // With a fixed module of 4 pixels the bar positions can be computed: 4 of bar and 4 of gap,
    // repeating every 8.
    shape.m_layout.bFixedModuleWidth = TRUE;
    shape.m_layout.fModuleWidth = 4.0f;
    shape.m_layout.nBarAlignment = 0;
    // Set after the id, which puts the sample 01234567 into the value text.
    shape.SetValueText(u"12345");
    CImageDC dc(360, 140);
    shape.OnDraw(&dc);
    dc.Flush();
    const QImage img = dc.GetImage()->copy();
    ASSERT_TRUE(shape.GetEncoder()->GetLastError().IsEmpty()) << U8(shape.GetEncoder()->GetLastError());
    const int x0 = 12 + 10;  // inset and margin
    const auto dark = [&img](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    for (int i = 0; i < 6; ++i) {
        // The middle of the bar, x = 24, 32, 40 and so on; 4 further right is the middle of the
        // gap.
        const int x = x0 + 8 * i + 2;
        EXPECT_TRUE(dark(x, 100)) << i;
        EXPECT_EQ(dark(x, 20), head[static_cast<std::size_t>(i)] == 0.0f) << i;
        EXPECT_FALSE(dark(x + 4, 100)) << i;
    }
}

TEST(LinearSymbols, Gs1TextShowsItsIdentifiersOrTheDataAloneInChinese)
{
    struct Case {
        const char16_t* pszText;
        const char* pszShown;
        const char* pszChinese;
    };
    // The '#' ends an element and is not shown. Identifier 01 takes fourteen characters and 3102
    // takes six, while 10 runs to the end of the text here. Under language 2052 the identifiers
    // drop out, and the twenty digits after 21 appear in groups of five.
    const Case cases[] = {
        {u"0112345678901231#10ABC", "  (01)  12345678901231  (10)  ABC", "12345678901231ABC"},
        {u"2100000144000000918388", "  (21)  00000144000000918388", "00000  14400  00009  18388"},
        // Four-digit identifiers of the shared table come before the two-digit ones.
        {u"3102001234#10X", "  (3102)  001234  (10)  X", "001234X"},
        // A fixed element cut short shows what is there; unknown prefixes show bare.
        {u"0112345", "  (01)  12345", "12345"},
        {u"ZZ#10A", "ZZ  (10)  A", "ZZA"},
    };
    CFOPBarcodeShape shape;
    FOBarcodeEncoder* p = EncoderOf(shape, 22, false);
    // The language is a setting outside the shape, so it is put back at the end. The checks in
    // between are EXPECTs, which carry on after a failure and so reach that line.
    const int nLanguage = GetUiLanguage();
    for (const Case& c : cases) {
        SetUiLanguage(1252);
        EXPECT_EQ(U8(p->GetDisplayText(c.pszText)), c.pszShown) << U8(c.pszText);
        SetUiLanguage(2052);
        EXPECT_EQ(U8(p->GetDisplayText(c.pszText)), c.pszChinese) << U8(c.pszText);
    }
    SetUiLanguage(nLanguage);
}

TEST(LinearShape, CreateGivesTheEan13DefaultsAndItsSample)
{
    CFOPBarcodeShape shape;
    // Added empty before Create, so that the text read back below must have been filled in later.
    shape.AddUserPropString(P_ID_BIND_TEXT, CString(), CString());
    shape.Create(CRect(0, 0, 300, 100), u"ignored");
    EXPECT_EQ(shape.GetCatalogId(), 10);
    EXPECT_NE(dynamic_cast<FOEan13Encoder*>(shape.GetEncoder()), nullptr);
    EXPECT_FLOAT_EQ(shape.m_layout.fModuleWidth, 2.0f);
    EXPECT_EQ(shape.m_layout.nMargin, 10);
    EXPECT_EQ(shape.m_layout.nBarAlignment, 1);
    EXPECT_TRUE(shape.m_layout.bShowText);
    EXPECT_EQ(shape.m_layout.nOrientation, 0);
    CString strCaption;
    shape.CFODrawShape::GetCaption(strCaption);
    EXPECT_EQ(U8(strCaption), "123456789012");
    EXPECT_EQ(U8(shape.GetValueText()), "062325400001");
    CString strData, strSource;
    shape.GetPropString(strData, P_ID_BIND_TEXT);
    shape.GetPropString(strSource, P_ID_EXT_DBNAME);
    EXPECT_EQ(U8(strData), "062325400001");
    EXPECT_EQ(U8(strSource), "Text Block");
}

TEST(LinearShape, EveryCatalogueIdHasItsEncoderAndSample)
{
    struct Case {
        int nId;
        const char* pszSample;  // the value text a new encoder applies; null for none
    };
    const Case cases[] = {{0, "0123456789"},   {1, "0123456789"},   {2, "0123456789"},  {3, "0123456789"},
                          {4, "0123456789"},   {5, "0123456789"},   {6, "0123456789"},  {7, "0123456789"},
                          {8, "0123456789"},   {9, "01234567"},     {10, "062325400001"}, {11, "0123456"},
                          {12, "001234567890"}, {13, "4210000526"}, {14, "4210000526"}, {15, "0123456789"},
                          {16, "01"},          {17, nullptr},       {18, nullptr},      {19, nullptr},
                          {20, nullptr},       {21, nullptr},       {22, "2100000144000000918388"}};
    for (const Case& c : cases) {
        CFOPBarcodeShape shape;
        // Set before the id to make the replacement visible: an encoder with a sample overwrites
        // this text, one without leaves it. Code that wants its own text must therefore set it
        // after the id.
        shape.SetValueText(u"kept");
        shape.SetCatalogId(c.nId);
        ASSERT_NE(shape.GetEncoder(), nullptr) << c.nId;
        EXPECT_EQ(U8(shape.GetValueText()), c.pszSample ? c.pszSample : "kept") << c.nId;
    }
    // Ids without a sample encode their encoder's own when the text is empty.
    CFOPBarcodeShape empty;
    empty.SetValueText(CString());
    for (const auto& [nId, pszSample] : {std::pair{17, "67890"}, std::pair{18, "1234567890"}, std::pair{21, "1234567890"}}) {
        empty.SetCatalogId(nId);
        EXPECT_EQ(U8(empty.GetBarcodeText()), pszSample) << nId;
    }
    CFOPBarcodeShape none;
    // One past the last id: the call is accepted but leaves no encoder, so GetEncoder can return
    // null.
    none.SetCatalogId(23);
    EXPECT_EQ(none.GetEncoder(), nullptr);
}

TEST(LinearShape, StoredCheckFlagsStayAndCode93AlwaysChecks)
{
    TempFolder dir;
    const CString strFile = CString::FromUtf8((dir / "shape").c_str());
    struct Case {
        int nId;
        bool bStored;
        bool bRead;
    };
    for (const Case& c : {Case{4, true, true}, Case{4, false, false}, Case{1, true, true}, Case{3, false, false},
                          Case{5, true, true}, Case{6, false, true}, Case{7, false, true}}) {
        CFOPBarcodeShape shape;
        shape.Create(CRect(0, 0, 300, 100));
        shape.SetCatalogId(c.nId);
        shape.SetCheckFlag(c.bStored);
        ASSERT_TRUE(shape.SaveToFile(strFile));
        CFOPBarcodeShape read;
        ASSERT_TRUE(read.LoadFromFile(strFile));
        EXPECT_EQ(read.GetCatalogId(), c.nId);
        EXPECT_EQ(read.GetCheckFlag(), c.bRead) << c.nId;
        EXPECT_EQ(read.GetEncoder()->GetFlag(), c.bRead) << c.nId;
    }
    // Codabar has no check character, yet a stored flag stays as it was read.
    {
        CFOPBarcodeShape codabar;
        codabar.Create(CRect(0, 0, 300, 100));
        codabar.SetCatalogId(0);
        ASSERT_TRUE(codabar.SaveToFile(strFile));
        std::string bytes = ReadText(dir / "shape");
        ASSERT_GT(bytes.size(), 36u);
        // The flag lies 24 bytes into the last 36 of the file. If the size or order of the fields
        // stored at the end changes, this offset must follow. The size check above keeps the
        // subtraction from wrapping around.
        bytes[bytes.size() - 36 + 24] = 1;
        WriteText(dir / "shape", bytes);
        CFOPBarcodeShape read;
        ASSERT_TRUE(read.LoadFromFile(strFile));
        EXPECT_EQ(read.GetCatalogId(), 0);
        // The shape and its encoder hold separate flags, and here the two differ.
        EXPECT_TRUE(read.GetCheckFlag());
        EXPECT_FALSE(read.GetEncoder()->GetFlag());
    }
    // Code 93 appends C and K whatever it is told.
    CFOPBarcodeShape shape;
    FOBarcodeEncoder* p = EncoderOf(shape, 6, false);
    EXPECT_TRUE(p->GetFlag());
    EXPECT_EQ(U8(p->PrepareText(u"TEST93")), "*TEST93+6|");
}

}  // namespace
