// Amounts in words and digit grids, stretched and justified text, text along a curve or an arc.
#include "archive_bytes.h"
#include "dc.h"
#include "format/amountwords.h"
#include "format/formatsupport.h"
#include "property/fopropids.h"
#include "security/pxsecuritycolor.h"
#include "vdp/pxamountshapes.h"
#include "vdp/pxcurvedtext.h"
#include "vdp/pxplacedtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <map>
#include <string>
#include <vector>

namespace {

// One TextOut of a DC that logs the text state.
struct Glyph {
    int x = 0, y = 0;
    std::string text;
    // Tenths of a degree, counter-clockwise when positive, so text turned clockwise has a negative
    // value. The colour beside it is kept as the six hex digits of the log.
    int esc = 0;
    std::string color;
    unsigned align = 0;
};

// Parses the log back into glyphs. The DC must have been told to log the text state, or the last
// three fields do not match and the call is dropped.
std::vector<Glyph> Glyphs(const CRecordingDC& dc)
{
    std::vector<Glyph> out;
    for (const CString& call : dc.GetCalls()) {
        const std::string s = call.ToUtf8();
        if (s.rfind("TextOut(", 0) != 0)
            continue;
        Glyph g;
        // The widths in the format, 63 and 7, leave room for the terminating zero in these
        // buffers.
        char text[64] = {0}, color[8] = {0};
        // All six fields must match. The text pattern needs at least one character, so an empty
        // TextOut yields no glyph and is not counted.
        if (std::sscanf(s.c_str(), "TextOut(%d,%d,\"%63[^\"]\") esc=%d color=%7s align=%u", &g.x, &g.y, text, &g.esc,
                        color, &g.align) == 6) {
            g.text = text;
            g.color = color;
            out.push_back(g);
        }
    }
    return out;
}

std::vector<std::string> Colors(const std::vector<Glyph>& glyphs)
{
    std::vector<std::string> out;
    for (const Glyph& g : glyphs)
        out.push_back(g.color);
    return out;
}

// Gives a shape a known font, so its text can be measured separately with the same face and a
// height of -20. Without a pen the shape adds no outline of its own.
template <class T>
void Style(T& shape, int nPixels = 20)
{
    shape.SetPropString(P_ID_FONT_FACENAME, u"DejaVu Sans");
    shape.SetPropInt(P_ID_FONT_HEIGHT, nPixels);
    shape.SetPropColor(P_ID_FONT_COLOR, RGB(0, 0, 0));
    shape.SetPropBool(P_ID_NULL_PEN, TRUE);
}

// Draws through the public OnDraw with text-state logging on, so the glyphs are those a page would
// get. The default DC is larger than the shapes drawn on it here.
template <class T>
std::vector<Glyph> DrawGlyphs(T& shape, int cx = 400, int cy = 400)
{
    CRecordingDC dc(cx, cy);
    dc.SetLogTextState(TRUE);
    shape.OnDraw(&dc);
    return Glyphs(dc);
}

// Switches the global interface language for one scope. The old value is saved before the new one
// is set, and the destructor restores it even when an ASSERT leaves the test early.
class LanguageScope {
public:
    explicit LanguageScope(int nLanguage) : m_nOld(GetUiLanguage()) { SetUiLanguage(nLanguage); }
    ~LanguageScope() { SetUiLanguage(m_nOld); }

private:
    int m_nOld;
};

// ---- Amount in words

// The capital shape that keeps the text it hands to the line layout.
class CapitalProbe : public CPXCapitalShape {
public:
    // Takes the place of the line layout: it records the final words and draws nothing, so the
    // tests compare text and not glyph positions.
    void LayoutTextLines(CDC*, const CString& strText, const CRect&, const COLORREF*, UINT) override
    {
        m_strLaidOut = strText;
    }
    // The start value differs from an empty string, so a drawing that never reaches the layout can
    // be told from one that lays out nothing.
    CString m_strLaidOut = u"(not drawn)";
};

// Runs a value through the whole drawing and returns the words handed to the layout. The decimals
// are set before OnDraw, which is where the conversion happens.
CString DrawnWords(const CString& strValue, int nDecimals)
{
    CapitalProbe shape;
    shape.Create(CRect(0, 0, 400, 40));
    shape.m_nDecimals = nDecimals;
    shape.SetValueText(strValue);
    CRecordingDC dc(400, 40);
    shape.OnDraw(&dc);
    return shape.m_strLaidOut;
}

struct WordsCase {
    const char16_t* value;
    int decimals;
    const char16_t* converted;  // what the shared converter is handed; null: the value unchanged
    bool negative;
};

TEST(CapitalShape, WritesTheSharedConvertersWordsForItsDecimals)
{
    // The value is brought to the shape's decimals first: "1000" with 2 becomes "1000.00", and "
    // 7.555 " loses its blanks and its third decimal to become "7.55", not "7.56". A text that is
    // only partly a number, such as "12abc", is drawn as it stands.
    const WordsCase cases[] = {
        {u"12345.67", 2, u"12345.67", false}, {u"0.35", 2, u"0.35", false},      {u"1000", 0, u"1000", false},
        {u"1000", 2, u"1000.00", false},      {u"12.5", 1, u"12.5", false},      {u"1.05", 2, u"1.05", false},
        {u"100000000", 2, u"100000000.00", false}, {u"-12.50", 2, u"12.50", true}, {u" 7.555 ", 2, u"7.55", false},
        {u"[Amount]", 2, nullptr, false},     {u"abc", 2, nullptr, false},       {u"12abc", 2, nullptr, false},
    };
    // 2052 selects the Chinese capitals and 1252 the English words.
    for (const int nLanguage : {2052, 1252}) {
        const LanguageScope language(nLanguage);
        for (const WordsCase& c : cases) {
            CString expected = c.value;
            // The sign goes two ways: in Chinese it is put before the converted amount, while the
            // English converter gets the minus with the number and words it itself.
            if (c.converted && nLanguage == 2052)
                expected = (c.negative ? CString(u"负") : CString()) + AmountInChineseCapitals(c.converted);
            else if (c.converted)
                expected = AmountInEnglishWords((c.negative ? CString(u"-") : CString()) + c.converted);
            EXPECT_EQ(DrawnWords(c.value, c.decimals), expected) << CString(c.value).ToUtf8() << " " << nLanguage;
        }
    }
}

TEST(CapitalShape, TheFormsFixedByTheConverterReachTheDrawing)
{
    {
        // The block ends this language scope before the next one begins, so the two do not
        // overlap.
        const LanguageScope language(2052);
        EXPECT_EQ(DrawnWords(u"12345.67", 2), CString(u"壹万贰仟叁佰肆拾伍元陆角柒分"));
        EXPECT_EQ(DrawnWords(u"1000", 0), CString(u"壹仟元整"));
        EXPECT_EQ(DrawnWords(u"-12.50", 2).Left(1), CString(u"负"));
        EXPECT_EQ(DrawnWords(u"1.05", 2).Find(u"伍分") > 0, true);
        // 100000000 has an empty ten-thousands group, whose unit must not follow directly on the
        // unit of the hundred millions. The MILLION THOUSAND check below is the English
        // counterpart.
        EXPECT_EQ(DrawnWords(u"100000000", 2).Find(u"亿万"), -1);
    }
    const LanguageScope language(1252);
    EXPECT_EQ(DrawnWords(u"1000000", 2).Find(u"MILLION THOUSAND"), -1);
    EXPECT_GE(DrawnWords(u"-12.50", 2).Find(u"MINUS"), 0);
    // One decimal still reads as hundredths: .5 is worded as fifty, not as five.
    EXPECT_GE(DrawnWords(u"12.5", 1).Find(u"FIFTY"), 0);
}

TEST(CapitalShape, RecordAndCopyKeepTheMembers)
{
    CPXCapitalShape shape;
    shape.m_chSymbol = u'¥';
    shape.m_nDecimals = 3;
    shape.m_nAllowNegative = 0;
    const auto bytes = StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
    CPXCapitalShape read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.m_chSymbol, u'¥');
    EXPECT_EQ(read.m_nDecimals, 3);
    EXPECT_EQ(read.m_nAllowNegative, 0);
    std::unique_ptr<CFODrawShape> copy(shape.Copy());
    // The dynamic_cast also checks that Copy creates the derived class and not just a base shape
    // with the same caption.
    auto* pCopy = dynamic_cast<CPXCapitalShape*>(copy.get());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->m_nDecimals, 3);
    EXPECT_EQ(pCopy->m_chSymbol, u'¥');
}

// ---- Digit grids

class LocaleScope {
public:
    // Works like LanguageScope but for the locale, which gives the cheque grid its currency symbol
    // in the tests below.
    explicit LocaleScope(DWORD lcid) : m_old(GetDefaultLocale()) { SetDefaultLocale(lcid); }
    ~LocaleScope() { SetDefaultLocale(m_old); }

private:
    DWORD m_old;
};

// The character drawn in each cell of a row, by the cell's left edge.
std::map<int, std::string> CellChars(const CRecordingDC& dc, bool bHeading)
{
    std::map<int, std::string> out;
    for (const CString& call : dc.GetCalls()) {
        const std::string s = call.ToUtf8();
        char text[16] = {0};
        int l = 0, t = 0, r = 0, b = 0;
        unsigned f = 0;
        // A cell belongs to the heading when its top is 0. The box grid has a single row that also
        // starts at 0, so its digits are fetched with bHeading true. Two texts at the same left
        // edge would leave the later one in the map.
        if (std::sscanf(s.c_str(), "DrawText(\"%15[^\"]\",%d,%d,%d,%d,%X)", text, &l, &t, &r, &b, &f) == 6 &&
            (t == 0) == bHeading)
            out[l] = text;
    }
    return out;
}

// Counts the logged calls that begin with the prefix. The opening bracket in the prefixes keeps
// longer names with the same beginning out of the count.
int CountCalls(const CRecordingDC& dc, const char* pszPrefix)
{
    int n = 0;
    for (const CString& call : dc.GetCalls())
        n += call.ToUtf8().rfind(pszPrefix, 0) == 0 ? 1 : 0;
    return n;
}

TEST(AmountGrids, CellCountsFollowDigitsDecimalsAndSymbolCell)
{
    struct Case {
        int digits, decimals, symbolCell, cheque, boxes;
    };
    // The cheque grid has digits + decimals cells, and one more if the symbol cell is 1: 6 + 2 + 1
    // = 9. The boxes add a cell for the decimal point when there are decimals, which makes 10. A
    // symbol cell of 2 adds nothing: 8 + 3 = 11, and 12 with the point.
    for (const Case& c : {Case{6, 2, 1, 9, 10}, Case{6, 0, 0, 6, 6}, Case{6, 0, 1, 7, 7}, Case{8, 3, 2, 11, 12}}) {
        CPXCurrencyCnControl cheque;
        CPXCurrencyControl boxes;
        for (CPXAmountGridShape* p : {static_cast<CPXAmountGridShape*>(&cheque), static_cast<CPXAmountGridShape*>(&boxes)}) {
            p->m_nIntegerDigits = c.digits;
            p->m_nDecimals = c.decimals;
            p->m_nSymbolCell = c.symbolCell;
        }
        EXPECT_EQ(cheque.GetCellCount(), c.cheque);
        EXPECT_EQ(boxes.GetCellCount(), c.boxes);
    }
    CPXCurrencyCnControl cheque;
    cheque.m_nDecimals = 0;
    cheque.m_nSymbolCell = 0;
    EXPECT_EQ(cheque.GetHeadingText(), CString(u"十万千百十元"));
    // Asked for 20 digits, the heading stops at its twelve place names.
    cheque.m_nIntegerDigits = 20;
    EXPECT_EQ(cheque.GetHeadingText(), CString(u"千百十亿千百十万千百十元"));
    // Three integer digits and one decimal take the last three integer names and the first decimal
    // one.
    cheque.m_nDecimals = 1;
    cheque.m_nIntegerDigits = 3;
    EXPECT_EQ(cheque.GetHeadingText(), CString(u"百十元角"));
}

TEST(AmountGrids, TheChequeGridFillsTheRightmostCellsUnderTheHeading)
{
    const LocaleScope locale(2052);
    CPXCurrencyCnControl shape;
    // Nine cells share a width of 180, so each is 20 wide and the left edges are multiples of 20.
    shape.Create(CRect(0, 0, 180, 60));
    shape.SetValueText(u"1234.5");
    // The cheque grid writes no point: 1234.5 with two decimals is 123450, and the symbol makes
    // seven characters. Set to the right in nine cells, they begin at cell 2, x 40.
    EXPECT_EQ(shape.GetCellText(u"1234.5"), CString(u"¥123450"));
    CRecordingDC dc(200, 80);
    shape.OnDraw(&dc);
    const std::map<int, std::string> digits = CellChars(dc, false);
    const std::map<int, std::string> expected = {{40, "¥"}, {60, "1"}, {80, "2"}, {100, "3"},
                                                 {120, "4"}, {140, "5"}, {160, "0"}};
    EXPECT_EQ(digits, expected);
    const std::map<int, std::string> heading = CellChars(dc, true);
    ASSERT_EQ(heading.size(), 9u);
    EXPECT_EQ(heading.at(0), "百");
    // The unit digit 4 stands at 120 too, so digits and place names line up column by column.
    EXPECT_EQ(heading.at(120), "元");
    EXPECT_EQ(heading.at(160), "分");
    EXPECT_GT(CountCalls(dc, "LineTo("), 8);
}

TEST(AmountGrids, TheBoxesShowTheAmountWithItsDecimalsAndSymbol)
{
    CPXCurrencyControl shape;
    // Ten cells of 20 each. "$1234.50" has eight characters including the point, so two cells on
    // the left stay empty and the symbol stands at 40.
    shape.Create(CRect(0, 0, 200, 40));
    shape.SetValueText(u"1234.5");
    CRecordingDC dc(220, 60);
    shape.OnDraw(&dc);
    const std::map<int, std::string> expected = {{40, "$"}, {60, "1"}, {80, "2"}, {100, "3"},
                                                 {120, "4"}, {140, "."}, {160, "5"}, {180, "0"}};
    EXPECT_EQ(CellChars(dc, true), expected);
    // A symbol already typed in the value is not doubled, and the missing decimals are filled in.
    EXPECT_EQ(shape.GetCellText(u"$7"), CString(u"$7.00"));
}

TEST(AmountGrids, AnAmountTooLongFillsEveryCellAndANonNumberStaysAsItIs)
{
    const LocaleScope locale(2052);
    CPXCurrencyCnControl cheque;
    CPXCurrencyControl boxes;
    // With symbol and decimals the amount needs twelve characters for nine cells, and the boxes
    // below need eleven for ten. A shortened amount would read as a different number, so every
    // cell is filled with # instead.
    EXPECT_EQ(cheque.GetCellText(u"123456700"), CString(u"#########"));
    EXPECT_EQ(boxes.GetCellText(u"1234567"), CString(u"##########"));
    EXPECT_EQ(cheque.GetCellText(u"abc"), CString(u"abc"));
    EXPECT_EQ(boxes.GetCellText(u"abc"), CString(u"abc"));
    // The shape's decimals, not the locale's.
    cheque.m_nDecimals = 0;
    cheque.m_nIntegerDigits = 8;
    // With no decimals the amount is rounded, 1234.5 to 1235, unlike the amount in words, which
    // drops the surplus digit.
    EXPECT_EQ(cheque.GetCellText(u"1234.5"), CString(u"¥1235"));
}

TEST(AmountGrids, PrintingWithoutBorderDrawsTheCharactersOnly)
{
    const LocaleScope locale(2052);
    CPXCurrencyCnControl cheque;
    cheque.Create(CRect(0, 0, 180, 60));
    cheque.SetValueText(u"12");
    CPXCurrencyControl boxes;
    boxes.Create(CRect(0, 0, 200, 40));
    boxes.SetValueText(u"12");
    for (CPXAmountGridShape* p : {static_cast<CPXAmountGridShape*>(&cheque), static_cast<CPXAmountGridShape*>(&boxes)}) {
        p->SetPrintWithBorder(FALSE);
        CRecordingDC dc(220, 80);
        dc.m_bPrinting = TRUE;
        p->OnDraw(&dc);
        EXPECT_EQ(CountCalls(dc, "LineTo("), 0);
        EXPECT_EQ(CountCalls(dc, "Rectangle("), 0);
        // Five is the smallest number of characters either shape has to draw here: "¥1200" on the
        // cheque grid. The boxes show "$12.00" with six.
        EXPECT_GE(CountCalls(dc, "DrawText("), 5);
    }
    CRecordingDC dc(220, 80);
    dc.m_bPrinting = TRUE;
    // The cheque shape still prints without its border from the loop above, and its nine place
    // names appear all the same: they count as characters, not as part of the border.
    cheque.OnDraw(&dc);
    EXPECT_EQ(CellChars(dc, true).size(), 9u);
}

TEST(AmountGrids, TheSharedRecordReadsBack)
{
    CPXCurrencyControl shape;
    shape.m_strSymbol = u"€";
    shape.m_nSymbolCell = 0;
    shape.m_nIntegerDigits = 9;
    shape.m_nDecimals = 3;
    const auto bytes = StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
    // The record written by the box shape is read by the cheque shape on purpose: both store their
    // amount settings in one layout, and a change to either must keep that.
    CPXCurrencyCnControl read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.m_strSymbol, CString(u"€"));
    EXPECT_EQ(read.m_nSymbolCell, 0);
    EXPECT_EQ(read.m_nIntegerDigits, 9);
    EXPECT_EQ(read.m_nDecimals, 3);
}

// ---- Justified text

std::vector<Glyph> DrawJustified(CPXTextJustifyShape& shape, const CString& strText)
{
    // Create sets the text and Style the font; the colour settings are made by the caller
    // beforehand and have to survive both calls.
    shape.Create(CRect(0, 0, 300, 60), strText);
    Style(shape);
    return DrawGlyphs(shape);
}

TEST(JustifiedText, TheColourListSkipsItsFirstEntry)
{
    CPXTextJustifyShape shape;
    shape.m_nColorMode = CPXTextJustifyShape::modeColorList;
    const auto glyphs = DrawJustified(shape, u"ABCDEF");
    // The list holds five colours, of which the first is never used here. Four remain, so the
    // fifth character starts again with the colour of the first.
    const std::vector<std::string> expected = {"C40000", "007B7B", "0000FF", "000000", "C40000", "007B7B"};
    EXPECT_EQ(Colors(glyphs), expected);
}

TEST(JustifiedText, KeyDigitsChooseTheRulesByPosition)
{
    CPXTextJustifyShape shape;
    shape.m_nColorMode = CPXTextJustifyShape::modeColorRules;
    // A new shape already has rules of its own; without emptying the list, the two added here
    // would come after them.
    shape.m_arRules.RemoveAll();
    shape.m_arRules.Add(u"#0#  RGB(196,0,0)");
    shape.m_arRules.Add(u"#1#  RGB(0,0,255)");
    const std::vector<std::string> expected = {"C40000", "0000FF", "C40000", "0000FF", "C40000", "0000FF"};
    EXPECT_EQ(Colors(DrawJustified(shape, u"ABCDEF")), expected);

    // A rule without a colour keeps the one before it.
    shape.m_arRules.SetAt(1, u"#1#  none");
    shape.m_strKeyText = u"01";
    // A takes its colour from rule 0. Rule 1 now has none, so B keeps the colour of A.
    const std::vector<std::string> kept = {"C40000", "C40000", "C40000"};
    EXPECT_EQ(Colors(DrawJustified(shape, u"ABC")), kept);
}

TEST(JustifiedText, RuleColoursAreReadAfterTheirOpening)
{
    struct Case {
        const char16_t* rule;
        bool ok;
        COLORREF color;
    };
    // Blanks around the numbers are accepted, and a component is cut to a byte: 300 gives 300 -
    // 256 = 44. Too few components, a missing "RGB" or a letter in place of a number make the rule
    // fail.
    const Case cases[] = {
        {u"#0#  RGB(196,0,0)", true, RGB(196, 0, 0)},    {u"#10#  RGB(7,8,9)", true, RGB(7, 8, 9)},
        {u"RGB( 1, 2 ,3)", true, RGB(1, 2, 3)},           {u"#3#  RGB(300,0,0)", true, RGB(44, 0, 0)},
        {u"#4#  RGB(1,2)", false, 0},                     {u"#5#  (1,2,3)", false, 0},
        {u"#6#  RGB(x,2,3)", false, 0},                   {u"", false, 0},
    };
    for (const Case& c : cases) {
        // A marker value shows that a failed parse leaves the caller's colour untouched, which the
        // rule about keeping the previous colour relies on.
        COLORREF cr = 0x123456;
        EXPECT_EQ(CPXTextJustifyShape::ParseRuleColor(c.rule, cr) != FALSE, c.ok) << CString(c.rule).ToUtf8();
        EXPECT_EQ(cr, c.ok ? c.color : COLORREF(0x123456)) << CString(c.rule).ToUtf8();
    }
}

TEST(JustifiedText, ALineSpansTheTextBoxAndTurnsAboutTheCentre)
{
    CPXTextJustifyShape shape;
    shape.Create(CRect(0, 0, 200, 200), u"AB");
    Style(shape);
    CRecordingDC probe(10, 10);
    CRect rcMargins;
    shape.GetCharSize(rcMargins, &probe);
    const auto flat = DrawGlyphs(shape);
    ASSERT_EQ(flat.size(), 2u);
    // The text box is the shape less one unit on each side and less the margins from GetCharSize,
    // so a shape 200 wide has its limits at 1 and 199 before margins.
    const int nLeft = 1 + rcMargins.left, nRight = 199 - rcMargins.right;
    EXPECT_EQ(flat[0].x, nLeft);
    EXPECT_EQ(flat[0].esc, 0);
    // The second character ends at the right edge of the box.
    CRecordingDC measure(10, 10);
    LOGFONT lf{};
    lf.lfHeight = -20;
    // Twelve characters are copied: the eleven of the name and its terminating zero.
    std::copy_n(u"DejaVu Sans", 12, lf.lfFaceName);
    CFont font;
    font.CreateFontIndirect(&lf);
    measure.SelectObject(&font);
    EXPECT_NEAR(flat[1].x + measure.GetTextExtent(CString(u"B")).cx, nRight, 1);

    // Angles are in tenths of a degree, so 900 is a quarter turn. The shape turns clockwise while
    // the font escapement counts the other way, hence -900 below.
    shape.Rotate(900);
    const auto turned = DrawGlyphs(shape);
    ASSERT_EQ(turned.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Clockwise a quarter turn about (100, 100).
        EXPECT_NEAR(turned[i].x, 100 - (flat[i].y - 100), 1) << i;
        EXPECT_NEAR(turned[i].y, 100 + (flat[i].x - 100), 1) << i;
        EXPECT_EQ(turned[i].esc, -900) << i;
    }
}

TEST(JustifiedText, RecordCountsBeyondTheFileFailTheRead)
{
    CPXTextJustifyShape shape;
    shape.m_nColorMode = 2;
    shape.m_strKeyText = u"907";
    shape.m_arRules.Add(u"#6#  RGB(1,2,3)");
    const auto bytes = StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
    CPXTextJustifyShape read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.m_nColorMode, 2);
    EXPECT_EQ(read.m_strKeyText, CString(u"907"));
    // Six rules come with a new shape and one was added. The reading shape also began with six, so
    // 7 shows that loading replaces its list and does not append to it.
    EXPECT_EQ(read.m_arRules.GetSize(), 7);
    EXPECT_EQ(read.m_colorList.GetCount(), 5);

    // An entry count far beyond the bytes left.
    const auto huge = StoreBytes([&](CArchive& ar) {
        // The qualified call writes the base part alone, after which the test can put its own
        // numbers in place of the shape's fields.
        shape.CFODrawPortsShape::Serialize(ar);
        ar << LONG(2) << LONG(1) << LONG(0x7FFFFFFF);
    });
    CPXTextJustifyShape bad;
    EXPECT_ANY_THROW(LoadBytes(huge, [&](CArchive& ar) { bad.Serialize(ar); }));

    // An old record keeps the key but has no rules.
    const auto old = StoreBytes([&](CArchive& ar) {
        shape.CFODrawPortsShape::Serialize(ar);
        ar << LONG(1) << LONG(2) << LONG(0);
    });
    CPXTextJustifyShape older;
    LoadBytes(old, [&](CArchive& ar) { older.Serialize(ar); });
    // The writer's key was 907, so 012345 is the key the reading shape started with: this form of
    // the record does not hold one. The lists, in contrast, end up empty.
    EXPECT_EQ(older.m_strKeyText, CString(u"012345"));
    EXPECT_EQ(older.m_arRules.GetSize(), 0);
    EXPECT_EQ(older.m_colorList.GetCount(), 0);
}

// ---- Stretched text

std::vector<Glyph> DrawStretched(CPXTextStretchShape& shape, const CString& strText, int nWidth = 300)
{
    shape.Create(CRect(0, 0, nWidth, 60), strText);
    Style(shape);
    // With horizontal alignment 0 the line starts at the left, so a different start can come only
    // from the stretching.
    shape.SetPropInt(P_ID_TEXT_HORZ, 0);
    return DrawGlyphs(shape);
}

TEST(StretchedText, SpacingSpreadsTheFreeWidthAndHalfOfItMovesTheStart)
{
    // The free width is shared among the characters: (100 - 20) / 2 = 40. A single character gets
    // 0, and a text wider than its box gets a negative spacing that pulls the characters together.
    EXPECT_EQ(CPXTextStretchShape::StretchSpacing(100, 20, 2), 40.0);
    EXPECT_EQ(CPXTextStretchShape::StretchSpacing(100, 20, 1), 0.0);
    EXPECT_LT(CPXTextStretchShape::StretchSpacing(100, 160, 4), 0.0);

    CPXTextStretchShape plain;
    plain.m_bStretch = FALSE;
    const auto unspaced = DrawStretched(plain, u"AB");
    CPXTextStretchShape stretched;
    const auto spaced = DrawStretched(stretched, u"AB");
    // The line goes out as one TextOut with or without stretching, so the spacing shows in the
    // start position and not in the number of glyphs.
    ASSERT_EQ(unspaced.size(), 1u);
    ASSERT_EQ(spaced.size(), 1u);
    // Far more than half the free width of a 300-wide box.
    EXPECT_GT(spaced[0].x - unspaced[0].x, 50);

    CPXTextStretchShape single;
    const auto one = DrawStretched(single, u"A");
    // With one character there is no spacing to apply, so it starts exactly where unstretched text
    // does.
    EXPECT_EQ(one[0].x, unspaced[0].x);
}

// A single line stands at the top, in the middle or at the bottom of the box, as the shape's
// vertical alignment says.
TEST(StretchedText, TheLineStandsWhereTheVerticalAlignmentPutsIt)
{
    // Index 0 is the top, 1 the middle and 2 the bottom. The box is 120 high for a line of about
    // 20, which leaves well over 40 between neighbouring positions.
    int y[3] = {};
    for (int nVert = 0; nVert < 3; ++nVert) {
        CPXTextStretchShape shape;
        shape.Create(CRect(0, 0, 300, 120), CString(u"AB"));
        Style(shape);
        shape.SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
        shape.SetPropInt(P_ID_TEXT_VERT, nVert);
        const auto glyphs = DrawGlyphs(shape);
        ASSERT_EQ(glyphs.size(), 1u) << nVert;
        y[nVert] = glyphs[0].y;
    }
    EXPECT_LT(y[0] + 40, y[1]);
    EXPECT_LT(y[1] + 40, y[2]);
    // The middle must lie halfway between the other two; one unit allows for integer division.
    EXPECT_NEAR(y[1], (y[0] + y[2]) / 2, 1);
}

TEST(StretchedText, OnlyATextWiderThanTheShapeGetsANarrowerFont)
{
    // The number of fonts selected stands in for the narrowing, which is not visible in the log
    // otherwise: fitting a long text takes further fonts, while a text that fits needs just the
    // usual ones.
    const auto fontSelections = [](const CString& strText) {
        CPXTextStretchShape shape;
        shape.Create(CRect(0, 0, 120, 60), strText);
        Style(shape);
        CRecordingDC dc(200, 100);
        shape.OnDraw(&dc);
        return CountCalls(dc, "SelectObject(font)");
    };
    const int nFits = fontSelections(u"ab");
    EXPECT_GT(fontSelections(u"a text far wider than the shape is"), nFits + 2);
}

TEST(StretchedText, AnOldRecordHasNoSpaceJustification)
{
    CPXTextStretchShape shape;
    shape.m_bJustifySpaces = TRUE;
    shape.m_fSpacing = 3.5f;
    const auto bytes = StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
    CPXTextStretchShape read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_TRUE(read.m_bJustifySpaces);
    EXPECT_EQ(read.m_fSpacing, 3.5f);

    const auto old = StoreBytes([&](CArchive& ar) {
        shape.CFODrawPortsShape::Serialize(ar);
        ar << LONG(1) << LONG(0) << LONG(1) << 2.0f << LONG(0);
    });
    CPXTextStretchShape older;
    // The member is set to TRUE before loading, so FALSE afterwards proves that reading an old
    // record resets it and does not simply skip it.
    older.m_bJustifySpaces = TRUE;
    LoadBytes(old, [&](CArchive& ar) { older.Serialize(ar); });
    EXPECT_FALSE(older.m_bJustifySpaces);
    EXPECT_FALSE(older.m_bStretch);
    EXPECT_TRUE(older.m_bFixedSpacing);
    EXPECT_FALSE(older.m_bShrinkToFit);
}

// ---- Text along a Bezier curve

std::vector<Glyph> DrawAlong(CPXBezierCurved& shape, const std::vector<POINT>& points, const CString& strText)
{
    shape.Create(CRect(0, 0, 100, 100), strText);
    const int n = static_cast<int>(points.size());
    // The points replace those Create made from the box, so they have to be set after it.
    shape.SetPoints(points.data(), &n);
    Style(shape);
    // The qualified call goes to the base class version, so no override in a derived class runs.
    shape.CFODrawShape::SetCaption(strText);
    CRecordingDC dc(400, 400);
    dc.SetLogTextState(TRUE);
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -20;
    std::copy_n(u"DejaVu Sans", 12, lf.lfFaceName);
    font.CreateFontIndirect(&lf);
    // DrawCaptionText is called directly here, without the drawing code around it, so the test
    // selects the font itself.
    dc.SelectObject(&font);
    shape.DrawCaptionText(&dc, strText, CRect(0, 0, 100, 100), 0, nullptr, nullptr, nullptr);
    return Glyphs(dc);
}

TEST(BezierText, ATextLongerThanItsCurveStopsAtTheEnd)
{
    CPXBezierCurved shape;
    // Sixteen W at height 20 need far more than the 120 units of this line. Glyphs that would
    // start beyond its end are left out, and the others are neither squeezed nor moved off the
    // line.
    const auto glyphs = DrawAlong(shape, {{0, 100}, {120, 100}}, u"WWWWWWWWWWWWWWWW");
    ASSERT_FALSE(glyphs.empty());
    EXPECT_LT(glyphs.size(), 16u);
    for (const Glyph& g : glyphs) {
        EXPECT_EQ(g.esc, 0);
        EXPECT_LT(g.x, 120);
        EXPECT_EQ(g.y, 100);
    }
}

TEST(BezierText, GlyphsStandByTheSlopeAndTheGlyphTurn)
{
    struct Case {
        std::vector<POINT> points;
        const char16_t* turn;
        int esc;
    };
    // Y grows downwards, so a line going down gives 2700, which is the same direction as -900, and
    // one going up gives 900. A line to the left keeps its glyphs upright at 0. On a flat line the
    // glyph turn alone counts, and 90 degrees gives -900.
    const Case cases[] = {
        {{{50, 0}, {50, 300}}, u"0", 2700},
        {{{50, 300}, {50, 0}}, u"0", 900},
        {{{0, 50}, {300, 50}}, u"90", -900},
        {{{300, 50}, {0, 50}}, u"0", 0},
        {{{0, 0}, {300, 300}}, u"0", -449},
    };
    for (const Case& c : cases) {
        CPXBezierCurved shape;
        shape.m_strGlyphTurn = c.turn;
        const auto glyphs = DrawAlong(shape, c.points, u"abc");
        ASSERT_EQ(glyphs.size(), 3u);
        for (const Glyph& g : glyphs)
            EXPECT_EQ(g.esc, c.esc) << CString(c.turn).ToUtf8();
    }
    // Reverse writes the last character first.
    CPXBezierCurved reversed;
    reversed.m_bReverse = TRUE;
    const auto glyphs = DrawAlong(reversed, {{0, 50}, {300, 50}}, u"abc");
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].text, "c");
    EXPECT_EQ(glyphs[2].text, "a");
}

// Drawn as the page draws it, the text stands on the curve.
TEST(BezierText, ThePageDrawingWritesTheGlyphsAlongTheCurve)
{
    CPXBezierCurved shape;
    shape.Create(CRect(0, 0, 100, 100), CString(u"abc"));
    const POINT points[2] = {{0, 50}, {300, 50}};
    const int n = 2;
    shape.SetPoints(points, &n);
    Style(shape);
    shape.CFODrawShape::SetCaption(CString(u"abc"));
    // DrawAlong calls the text routine itself; this goes through OnDraw, so it also covers the way
    // from the page drawing to the curve text.
    const auto glyphs = DrawGlyphs(shape);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].text, "a");
    EXPECT_EQ(glyphs[2].text, "c");
    for (const Glyph& g : glyphs)
        EXPECT_EQ(g.y, 50);
    EXPECT_LT(glyphs[0].x, glyphs[2].x);
}

TEST(BezierText, RecordAndCopyKeepTheMembers)
{
    CPXBezierCurved shape;
    // No points are set here, and the record still returns four, those that Create laid out for
    // the curve.
    shape.Create(CRect(0, 0, 100, 50));
    shape.m_strGlyphTurn = u"45";
    shape.m_bReverse = TRUE;
    shape.m_fSpacing = 4.5f;
    // The colour settings are an object inside the shape, so both the record and the copy have to
    // pass them on separately from the plain members.
    shape.m_colors.m_nMode = 1;
    const auto bytes = StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
    CPXBezierCurved read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.m_strGlyphTurn, CString(u"45"));
    EXPECT_TRUE(read.m_bReverse);
    EXPECT_EQ(read.m_fSpacing, 4.5f);
    EXPECT_EQ(read.m_colors.m_nMode, 1);
    EXPECT_EQ(read.GetPointCount(), 4);
    EXPECT_EQ(read.GetStartArrow(), nullptr);
    std::unique_ptr<CFODrawShape> copy(shape.Copy());
    auto* pCopy = dynamic_cast<CPXBezierCurved*>(copy.get());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->m_strGlyphTurn, CString(u"45"));
    EXPECT_EQ(pCopy->m_colors.m_nMode, 1);
}

// ---- Text on an arc

std::vector<Glyph> DrawArc(CPXRoundCurved& shape, const CString& strText)
{
    // The circle fills a box of 200, so its centre is (100, 100) and its top point (100, 0).
    shape.Create(CRect(0, 0, 200, 200), strText);
    Style(shape);
    return DrawGlyphs(shape);
}

TEST(ArcText, SweepTextsGiveTheirDegrees)
{
    // The limits are not symmetrical: 45 and 180 are taken as they are, whereas 30 and 400 give
    // the full circle and 720 gives 359. A text that is no number also counts as the full circle.
    const std::pair<const char16_t*, int> cases[] = {{u"30", 360}, {u"400", 360}, {u"720", 359},
                                                      {u"180", 180}, {u"x", 360}, {u"45", 45}};
    for (const auto& [text, degrees] : cases)
        EXPECT_EQ(CPXRoundCurved::SweepDegrees(text), degrees) << CString(text).ToUtf8();
}

TEST(ArcText, TheGlyphTurnChoosesTheAlignment)
{
    // Turns of 180 and 200 end their glyphs at the point on the arc; 145 and 245 already lie
    // outside that range and start them there.
    const std::pair<const char16_t*, unsigned> cases[] = {
        {u"180", TA_RIGHT}, {u"145", TA_LEFT}, {u"245", TA_LEFT}, {u"0", TA_LEFT}, {u"200", TA_RIGHT}};
    for (const auto& [turn, align] : cases) {
        CPXRoundCurved shape;
        shape.m_strGlyphTurn = turn;
        const auto glyphs = DrawArc(shape, u"abc");
        ASSERT_EQ(glyphs.size(), 3u);
        // TA_LEFT is 0 and cannot be tested as a bit, so the horizontal bits are masked out and
        // compared as a whole.
        EXPECT_EQ(glyphs[0].align & (TA_RIGHT | TA_CENTER), align) << CString(turn).ToUtf8();
        EXPECT_EQ(glyphs[0].align & TA_BASELINE, TA_BASELINE);
    }
}

TEST(ArcText, GlyphsRunClockwiseFromTheTopAndATurnedShapeStartsLower)
{
    CPXRoundCurved shape;
    shape.SetPropInt(P_ID_TEXT_HORZ, 0);
    const auto glyphs = DrawArc(shape, u"abc");
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].esc, 0);
    EXPECT_EQ(glyphs[0].x, 100);
    EXPECT_EQ(glyphs[0].y, 0);
    // Moving clockwise from the top, the glyphs go to the right and lean clockwise, which is a
    // negative escapement.
    EXPECT_LT(glyphs[1].esc, 0);
    EXPECT_GT(glyphs[1].x, 100);

    CPXRoundCurved turned;
    turned.SetPropInt(P_ID_TEXT_HORZ, 0);
    turned.Create(CRect(0, 0, 200, 200), u"abc");
    Style(turned);
    // 300 is 30 degrees. The first glyph takes on the shape's own turn, and the tolerance of 1
    // below allows for rounding in the stored angle.
    turned.Rotate(300);
    const auto turnedGlyphs = DrawGlyphs(turned);
    ASSERT_EQ(turnedGlyphs.size(), 3u);
    EXPECT_EQ(turnedGlyphs[0].esc, -turned.GetRotateAngle());
    EXPECT_NEAR(turnedGlyphs[0].esc, -300, 1);
}

TEST(ArcText, AnOldRecordHasNoFitAndNoSweep)
{
    CPXRoundCurved shape;
    shape.m_bFitToSweep = TRUE;
    shape.m_strSweep = u"90";
    shape.m_strGlyphTurn = u"180";
    const auto bytes = StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
    CPXRoundCurved read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_TRUE(read.m_bFitToSweep);
    EXPECT_EQ(read.m_strSweep, CString(u"90"));
    EXPECT_EQ(read.m_strGlyphTurn, CString(u"180"));

    // The old form goes from the leading 1 over the glyph turn, spacing and direction straight to
    // the colours. It has no fit flag and no sweep, so the reader supplies FALSE and "0" for them.
    const auto old = StoreBytes([&](CArchive& ar) {
        shape.CFODrawPortsShape::Serialize(ar);
        ar << LONG(1) << CString(u"10") << 1.5f << LONG(1);
        shape.m_colors.Serialize(ar);
    });
    CPXRoundCurved older;
    LoadBytes(old, [&](CArchive& ar) { older.Serialize(ar); });
    EXPECT_FALSE(older.m_bFitToSweep);
    EXPECT_EQ(older.m_strSweep, CString(u"0"));
    EXPECT_EQ(older.m_strGlyphTurn, CString(u"10"));
    EXPECT_TRUE(older.m_bReverse);
}

TEST(ArcText, FittingToTheSweepNarrowsALongText)
{
    // Measures the angle the text covers as the difference between the first and last escapement,
    // in tenths of a degree. The values fall clockwise, so the result is positive.
    const auto span = [](BOOL bFit) {
        CPXRoundCurved shape;
        shape.m_bFitToSweep = bFit;
        shape.m_strSweep = u"90";
        shape.SetPropInt(P_ID_TEXT_HORZ, 0);
        const auto glyphs = DrawArc(shape, u"a long text along the circle");
        return glyphs.empty() ? 0 : glyphs.front().esc - glyphs.back().esc;
    };
    const int nFree = span(FALSE), nFitted = span(TRUE);
    EXPECT_GT(nFree, 900);
    EXPECT_LT(nFitted, nFree);
    // The sweep of 90 degrees is 900 tenths; the limit of 950 leaves 5 degrees for the width and
    // rounding of the glyphs.
    EXPECT_LE(nFitted, 950);
}

// ---- Rich static text

// The extent of the text in the font Style gives.
CSize StyledExtent(const CString& strText)
{
    CRecordingDC measure(10, 10);
    LOGFONT lf{};
    // A negative height asks GDI for the character height without internal leading, which matches
    // the pixel height Style sets.
    lf.lfHeight = -20;
    std::copy_n(u"DejaVu Sans", 12, lf.lfFaceName);
    CFont font;
    font.CreateFontIndirect(&lf);
    measure.SelectObject(&font);
    return measure.GetTextExtent(strText);
}

TEST(RichStaticText, EachLineSpansTheBoxWithoutItsEndBlanks)
{
    struct Case {
        const char16_t* text;
        std::vector<std::string> chars;
    };
    // Blanks at either end are dropped before the width is shared out, so "  A B  " begins with A
    // at the left edge. The inner blank is kept and drawn as a character of its own.
    const Case cases[] = {
        {u"AB", {"A", "B"}},
        {u"  A B  ", {"A", " ", "B"}},
        {u"W", {"W"}},
    };
    for (const Case& c : cases) {
        CPXRichStaticShape shape;
        shape.Create(CRect(0, 0, 300, 60), c.text);
        Style(shape);
        CRecordingDC probe(10, 10);
        CRect rcMargins;
        shape.GetCharSize(rcMargins, &probe);
        const int nLeft = 1 + rcMargins.left, nRight = 299 - rcMargins.right;
        const auto glyphs = DrawGlyphs(shape);
        ASSERT_EQ(glyphs.size(), c.chars.size()) << CString(c.text).ToUtf8();
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            EXPECT_EQ(glyphs[i].text, c.chars[i]);
        EXPECT_EQ(glyphs.front().x, nLeft) << CString(c.text).ToUtf8();
        if (glyphs.size() > 1) {
            // The last character is placed by its right edge, so its own width is added before
            // comparing. A single character has nothing to spread and stays at the left.
            EXPECT_NEAR(glyphs.back().x + StyledExtent(CString::FromUtf8(glyphs.back().text)).cx, nRight, 1);
        }
        EXPECT_EQ(shape.GetDrawnLineText().size(), c.chars.size());
    }
}

TEST(RichStaticText, VerticalAlignmentPlacesTheLinesAndAnEmptyTextDrawsNothing)
{
    CPXRichStaticShape shape;
    shape.Create(CRect(0, 0, 300, 200), u"A\nB");
    Style(shape);
    CRecordingDC probe(10, 10);
    CRect rcMargins;
    shape.GetCharSize(rcMargins, &probe);
    // The line height is measured with the same font, so the second line must lie exactly this far
    // below the first, and the last line this far above the lower limit.
    const int nLine = StyledExtent(CString(u"B")).cy;
    shape.SetPropInt(P_ID_TEXT_VERT, 0);
    auto glyphs = DrawGlyphs(shape);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].y, 1 + rcMargins.top);
    EXPECT_EQ(glyphs[1].y, glyphs[0].y + nLine);
    shape.SetPropInt(P_ID_TEXT_VERT, 2);
    glyphs = DrawGlyphs(shape);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[1].y + nLine, 199 - rcMargins.bottom);

    const std::vector<CString> before = shape.GetDrawnLineText();
    // The text is emptied through the base class version. Drawing an empty text leaves early, so
    // the list of drawn lines still shows the previous drawing.
    shape.CFODrawShape::SetCaption(CString());
    EXPECT_TRUE(DrawGlyphs(shape).empty());
    EXPECT_EQ(shape.GetDrawnLineText(), before);
}

TEST(RichStaticText, AQuarterTurnTurnsTheFontAndThePlaces)
{
    CPXRichStaticShape shape;
    shape.Create(CRect(0, 0, 200, 200), u"AB");
    Style(shape);
    const auto flat = DrawGlyphs(shape);
    ASSERT_EQ(flat.size(), 2u);
    shape.Rotate(900);
    const auto turned = DrawGlyphs(shape);
    ASSERT_EQ(turned.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The box is square and the turn goes about its centre (100, 100), so a point dx right of
        // and dy below the centre moves to -dy and dx.
        EXPECT_NEAR(turned[i].x, 100 - (flat[i].y - 100), 1) << i;
        EXPECT_NEAR(turned[i].y, 100 + (flat[i].x - 100), 1) << i;
        EXPECT_EQ(turned[i].esc, -900) << i;
    }
    // The font used for the last drawing can still be read afterwards and includes the turn.
    EXPECT_EQ(shape.GetDrawingFont().lfEscapement, -900);
}

TEST(RichStaticText, ACopyWrapsItsTextLikeTheOriginal)
{
    CPXRichStaticShape shape;
    shape.Create(CRect(0, 0, 120, 300), u"alpha beta gamma delta epsilon");
    Style(shape);
    const auto original = DrawGlyphs(shape);
    std::unique_ptr<CFODrawShape> copy(shape.Copy());
    // The copy is held as a base shape, and the virtual OnDraw leads to the rich text drawing all
    // the same. Equal positions show that font, box and text were all taken over.
    const auto copied = DrawGlyphs(*copy);
    ASSERT_EQ(copied.size(), original.size());
    for (std::size_t i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(copied[i].x, original[i].x) << i;
        EXPECT_EQ(copied[i].y, original[i].y) << i;
    }
    EXPECT_GT(original.back().y, original.front().y);  // the words wrap inside the box
}

TEST(RichStaticText, OptionsTravelThroughCopyAndRecord)
{
    CPXRichStaticShape shape;
    shape.Create(CRect(0, 0, 100, 40), u"x");
    // Four different values, one of them negative and one zero, so members exchanged with each
    // other or left at a default would show.
    shape.m_nOption1 = 7;
    shape.m_nOption2 = -3;
    shape.m_nOption3 = 9;
    shape.m_nOption4 = 0;
    std::unique_ptr<CPXRichStaticShape> copy(static_cast<CPXRichStaticShape*>(shape.Copy()));
    // The copy is saved, not the original, so one comparison at the end covers both the copying
    // and the record.
    const auto bytes = StoreBytes([&](CArchive& ar) { copy->Serialize(ar); });
    CPXRichStaticShape read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(std::vector<int>({read.m_nOption1, read.m_nOption2, read.m_nOption3, read.m_nOption4}),
              std::vector<int>({7, -3, 9, 0}));
}

}  // namespace
