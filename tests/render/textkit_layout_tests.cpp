/*
 * Checks the kit's text layout by running it on small image DCs and measuring the outcome.
 * Wrapping and splitting tests compare the resulting lines with expected strings, while box widths
 * are mostly computed from the selected font, so the cases don't depend on its exact metrics.
 * Several drawing tests render the expected result a second time with plain TextOut and compare
 * the two images pixel by pixel; the others look for dark or coloured pixels in chosen places.
 * Each test builds its own DCs, so no drawing state passes from one test to another.
 */
#include "coll.h"
#include "dc.h"
#include "gdiobj.h"
#include "kit/fotextlayout.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace {

// An image DC with Liberation Sans selected, 16 pixels high unless another height is given.
class TextDC {
public:
    TextDC(int w = 200, int h = 200, int nPixels = -16) : dc(w, h)
    {
        LOGFONT lf{};
        // A negative height asks for the character height, without internal leading, so tmHeight
        // can come out larger than this number.
        lf.lfHeight = nPixels;
        lf.lfWeight = 400;
        const char16_t face[] = u"Arial";
        // std::end lies past the terminating zero, so the copied face name is terminated too.
        std::copy(std::begin(face), std::end(face), lf.lfFaceName);
        font.CreateFontIndirect(&lf);
        pOld = dc.SelectObject(&font);
    }
    // The old font goes back before the members are destroyed. font is declared after dc and dies
    // first, so it must no longer be selected by then.
    ~TextDC() { dc.SelectObject(pOld); }
    int Width(const char16_t* p) const { return int(dc.GetTextExtent(p, int(std::u16string(p).size())).cx); }
    CImageDC dc;
    CFont font;
    CFont* pOld = nullptr;
};

// Returns the wrapped lines as strings. The box is taken by value, so a top moved by the alignment
// flags is not seen by the caller; tests of the top call FOWrapTextLines directly.
std::vector<std::u16string> Wrap(TextDC& t, const char16_t* psz, int nLength, RECT rc, UINT nFlags, int nMax = 32)
{
    // nMax must not exceed 32, the size of these arrays.
    int starts[32], counts[32];
    const int n = FOWrapTextLines(&t.dc, psz, nLength, rc, nFlags, starts, counts, nMax);
    std::vector<std::u16string> lines;
    for (int i = 0; i < n; ++i)
        lines.emplace_back(psz + starts[i], std::size_t(counts[i]));
    return lines;
}

using Lines = std::vector<std::u16string>;

TEST(TextWrap, LinesOfTheBreakRules)
{
    TextDC t;
    const int wWord = t.Width(u"alpha ");
    // One and a half times "alpha " wide: either word fits alone, but both together do not.
    const RECT tall{0, 0, 3 * wWord / 2, 190};
    struct Case {
        const char16_t* text;
        int length;
        UINT flags;
        Lines expected;
    };
    // A length of -1 takes the text up to its terminator. The space at a word break stays on the
    // line it ends, "\r\n" counts as one break but "\r\r" as two, and a break at the very end
    // leaves an empty last line.
    const Case cases[] = {
        {u"alpha beta", -1, DT_WORDBREAK, {u"alpha ", u"beta"}},
        {u"alpha\r\nbeta", -1, DT_WORDBREAK, {u"alpha", u"beta"}},
        {u"alpha\r\n", -1, DT_WORDBREAK, {u"alpha", u""}},
        {u"alpha\nbeta", -1, DT_WORDBREAK, {u"alpha", u"beta"}},
        {u"\r\nalpha", -1, DT_WORDBREAK, {u"", u"alpha"}},
        {u"alpha\r\rbeta", -1, DT_WORDBREAK, {u"alpha", u"", u"beta"}},
        {u"alpha beta", 5, DT_WORDBREAK, {u"alpha"}},
        {u"alpha beta", -1, 0, {u"alpha beta"}},  // no word breaking: one line, cut by characters
    };
    for (const Case& c : cases) {
        Lines got = Wrap(t, c.text, c.length, tall, c.flags);
        // Where the characters are cut depends on the font, so this row is checked by its
        // properties: a single line, no wider than the box plus one pixel, and a start of the
        // text.
        if (c.flags == 0) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_LE(t.Width(got[0].c_str()), int(tall.right + 1));
            EXPECT_EQ(std::u16string(c.text).rfind(got[0], 0), 0u);
            continue;
        }
        EXPECT_EQ(got, c.expected) << std::string(CString(c.text).ToUtf8());
    }
}

TEST(TextWrap, WordWiderThanTheBoxBreaksByCharacters)
{
    TextDC t;
    const char16_t* text = u"WWWWWWWWWW";
    // With the one extra pixel a line may take, exactly "WWW" fits, so ten characters need at
    // least four lines.
    const RECT narrow{0, 0, t.Width(u"WWW") - 1, 190};
    const Lines lines = Wrap(t, text, -1, narrow, DT_WORDBREAK);
    ASSERT_GE(lines.size(), 3u);
    std::u16string joined;
    for (const auto& l : lines) {
        EXPECT_GE(l.size(), 1u);
        EXPECT_LE(l.size(), 3u);
        joined += l;
    }
    // Breaking inside a word must neither drop nor repeat a character.
    EXPECT_EQ(joined, text);
    // A box narrower than one character still takes one per line.
    const RECT tiny{0, 0, 1, 190};
    const Lines one = Wrap(t, u"WWW", -1, tiny, DT_WORDBREAK);
    EXPECT_EQ(one, (Lines{u"W", u"W", u"W"}));
}

// The width a line may take is one more than the box's right minus its left.
TEST(TextWrap, LineMayBeOnePixelWiderThanTheBox)
{
    TextDC t;
    const int wAlpha = t.Width(u"alpha");
    struct Case {
        const char16_t* text;
        int right;
        Lines expected;
    };
    // With the extra pixel the limits are the full width of "alpha ", the full width of "alpha",
    // and one pixel less than that. Only the last pushes the final "a" to a line of its own.
    const Case cases[] = {
        {u"alpha beta", t.Width(u"alpha ") - 1, {u"alpha ", u"beta"}},
        {u"alpha", wAlpha - 1, {u"alpha"}},
        {u"alpha", wAlpha - 2, {u"alph", u"a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(t, c.text, -1, RECT{0, 0, c.right, 190}, DT_WORDBREAK), c.expected) << c.right;
}

TEST(TextWrap, HeightLimitsTheLinesAndAlignmentMovesTheTop)
{
    TextDC t;
    TEXTMETRIC tm{};
    t.dc.GetTextMetrics(&tm);
    const int h = int(tm.tmHeight + tm.tmExternalLeading);
    // One line high: no extra line, the rest of the text is left out.
    RECT one{0, 0, t.Width(u"alpha "), h};
    EXPECT_EQ(Wrap(t, u"alpha beta gamma", -1, one, DT_WORDBREAK).size(), 1u);
    // A second line needs more than a third of a line below the first.
    RECT third{0, 0, t.Width(u"alpha "), h + h / 3};
    EXPECT_EQ(Wrap(t, u"alpha beta gamma", -1, third, DT_WORDBREAK).size(), 1u);
    // For a line height of 18, a box of 24 still gives one line and a box of 25 gives two.
    RECT more{0, 0, t.Width(u"alpha "), h + h / 3 + 1};
    EXPECT_EQ(Wrap(t, u"alpha beta gamma", -1, more, DT_WORDBREAK).size(), 2u);
    // The caller's maximum holds in a box tall enough for more.
    RECT tall{0, 0, t.Width(u"alpha "), 190};
    // Four words would need four lines here; the last argument stops the result at two.
    EXPECT_EQ(Wrap(t, u"alpha beta gamma delta", -1, tall, DT_WORDBREAK, 2).size(), 2u);
    RECT rc{0, 0, 300, 100};
    int s[4], c[4];
    ASSERT_EQ(FOWrapTextLines(&t.dc, u"x", -1, rc, DT_WORDBREAK | DT_BOTTOM, s, c, 4), 1);
    // The function writes the moved top back into the rectangle. A single line occupies h + 1
    // pixels, so h = 18 gives a top of 81.
    EXPECT_EQ(rc.top, 100 - (h + 1));
    RECT mid{0, 0, 300, 100};
    FOWrapTextLines(&t.dc, u"x", -1, mid, DT_WORDBREAK | DT_VCENTER, s, c, 4);
    // With no external leading and h = 18 this is (100 - 19) / 2 = 40, rounded down.
    EXPECT_EQ(mid.top, (100 + tm.tmExternalLeading - (h + 1)) / 2);
}

// Columns that hold dark pixels in the image rows y0..y1.
int InkColumns(const QImage& img, int y0, int y1)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                ++n;
                // Leaves only the inner loop, so a column counts once however many dark pixels it
                // has.
                break;
            }
    return n;
}

TEST(TextDraw, EllipsisShrinksToNothingForOneWideCharacter)
{
    // "W" is wider than the box: "W..." loses its dots one by one; "W" is all that is drawn.
    TextDC a, b;
    const RECT box{10, 10, 14, 40};
    FODrawTextInRect(&a.dc, u"W", -1, box, DT_WORDBREAK, nullptr);
    b.dc.TextOut(10, 10, u"W", 1);
    const QImage ia = a.dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    const QImage ib = b.dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    // Without this, two blank images would pass the comparison below.
    EXPECT_GT(InkColumns(ia, 0, 60), 0);
    EXPECT_EQ(ia, ib);
}

// A line that takes the one pixel more than the box on the last line: the longest start of it
// that fits with "..." is drawn.
TEST(TextDraw, LastLineTooWideEndsInDots)
{
    TextDC a, b;
    const std::u16string text = u"abcdef";
    // One pixel narrower than the text: wrapping still accepts the whole line, but drawing finds
    // it wider than the box and shortens it.
    const RECT box{0, 0, a.Width(text.c_str()) - 1, 20};
    FODrawTextInRect(&a.dc, text.c_str(), -1, box, 0, nullptr);
    std::u16string shortened;
    // Tries the longest start first and stops at the first that fits. At least one character is
    // kept, so j never falls below zero, which an unsigned index could not represent.
    for (std::size_t j = text.size(); j >= 1 && shortened.empty(); --j)
        if (b.Width((text.substr(0, j) + u"...").c_str()) <= int(box.right - box.left))
            shortened = text.substr(0, j) + u"...";
    ASSERT_FALSE(shortened.empty());
    b.dc.TextOut(0, 0, shortened.c_str(), int(shortened.size()));
    EXPECT_EQ(a.dc.GetImage()->convertToFormat(QImage::Format_RGB32),
              b.dc.GetImage()->convertToFormat(QImage::Format_RGB32));
}

// Lines follow at the font's line height, one less from a height of 20 on.
TEST(TextDraw, LineStepOfSmallAndLargeFonts)
{
    for (int nPixels : {-12, -24}) {
        SCOPED_TRACE(nPixels);
        TextDC a(200, 200, nPixels), b(200, 200, nPixels);
        TEXTMETRIC tm{};
        a.dc.GetTextMetrics(&tm);
        int nStep = int(tm.tmHeight + tm.tmExternalLeading);
        // Makes sure the two font sizes really fall on either side of the limit; otherwise one of
        // the two line steps would go untested.
        ASSERT_EQ(nStep >= 20, nPixels == -24);
        if (nStep >= 20)
            --nStep;
        FODrawTextInRect(&a.dc, u"ab\r\ncd", -1, RECT{0, 0, 150, 190}, DT_WORDBREAK, nullptr);
        b.dc.TextOut(0, 0, u"ab", 2);
        b.dc.TextOut(0, nStep, u"cd", 2);
        EXPECT_EQ(a.dc.GetImage()->convertToFormat(QImage::Format_RGB32),
                  b.dc.GetImage()->convertToFormat(QImage::Format_RGB32));
    }
}

// A single character wider than the clip rectangle is drawn inside it, and the DC draws
// everywhere again afterwards.
TEST(TextDraw, WideCharacterIsClippedAndTheClipComesBack)
{
    TextDC t;
    const RECT box{10, 10, 14, 40};
    const RECT clip{10, 0, 13, 60};
    FODrawTextInRect(&t.dc, u"W", -1, box, DT_WORDBREAK, &clip);
    QImage img = t.dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    // Equal counts mean that no dark column lies outside the clip's columns 10 to 12.
    EXPECT_EQ(InkColumns(img, 0, 60), InkColumns(img.copy(10, 0, 3, 60), 0, 60));
    EXPECT_GT(InkColumns(img, 0, 60), 0);
    // This spot is far outside the clip, so ink here shows that the clip no longer applies.
    t.dc.TextOut(100, 100, u"W", 1);
    img = t.dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(InkColumns(img.copy(100, 100, 40, 40), 0, 40), 0);
}

TEST(TextDraw, AlignmentPlacesTheLine)
{
    TextDC left, right;
    const RECT box{0, 0, 200, 40};
    FODrawTextInRect(&left.dc, u"ab", -1, box, DT_WORDBREAK, nullptr);
    FODrawTextInRect(&right.dc, u"ab", -1, box, DT_WORDBREAK | DT_RIGHT, nullptr);
    const QImage il = left.dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    const QImage ir = right.dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    // Scans column by column from the left, so the first hit is the leftmost dark column; -1 means
    // there is none.
    auto firstInk = [](const QImage& img) {
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < 40; ++y)
                if (qGray(img.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    EXPECT_LT(firstInk(il), 5);
    // A right-aligned line starts at the box's right edge less the text width; two pixels are
    // allowed for the glyph's own offset.
    EXPECT_GT(firstInk(ir), 200 - left.Width(u"ab") - 2);
}

TEST(TextSplit, LinesAtEveryKindOfBreak)
{
    struct Case {
        const char16_t* text;
        Lines expected;
    };
    // Only "\r\n" in this order is a single break: "\n\r" counts as two and gives three empty
    // lines. An empty text still gives one empty line.
    const Case cases[] = {
        {u"one two", {u"one two"}},
        {u"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
        {u"a\r\n", {u"a", u""}},
        {u"a\n\n", {u"a", u"", u""}},
        {u"\n\r", {u"", u"", u""}},
        {u"", {u""}},
    };
    for (const Case& c : cases) {
        CStringArray ar;
        // An entry already in the array must survive: the lines are appended after it, and the
        // returned count covers only the new ones. The loop below therefore starts at index 1.
        ar.Add(CString(u"before"));
        EXPECT_EQ(FOSplitWords(CString(c.text), ar), int(c.expected.size()));
        Lines got;
        for (INT_PTR i = 1; i < ar.GetSize(); ++i)
            got.emplace_back(ar[i].GetString());
        EXPECT_EQ(got, c.expected);
    }
}

TEST(TextTabs, ColumnsWidthsAndItemWidth)
{
    TextDC t;
    // Widths only grow: the zeros rise to the measured text, while 1000 stays although "c" is
    // narrower. The fourth part has no column and is left out.
    int widths[3] = {0, 1000, 0};
    FOMeasureTabColumns(&t.dc, CString(u"ab\tc\tdef\tignored"), 3, widths);
    EXPECT_EQ(widths[0], t.Width(u"ab"));
    EXPECT_EQ(widths[1], 1000);
    EXPECT_EQ(widths[2], t.Width(u"def"));
    // For "x" a width below 22 is raised to 22, and one that is already as large or larger is
    // kept.
    for (auto [before, after] : {std::pair{15, 22}, std::pair{22, 22}, std::pair{40, 40}}) {
        int w = before;
        FOMeasureTabItemWidth(CString(u"x"), &w);
        EXPECT_EQ(w, after);
    }
}

TEST(TextTabs, RowDrawsSeparatorsAndParts)
{
    TextDC t(200, 20);
    const int positions[2] = {60, 120};
    const RECT row{0, 0, 200, 20};
    FODrawTabbedText(&t.dc, row, CString(u"A\t\tC"), FALSE, FALSE, 2, positions, RGB(255, 0, 0),
                     RGB(0, 255, 0), RGB(0, 0, 0));
    const QImage img = t.dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    // Separators are found two pixels left of each column position: 58 for 60 and 118 for 120.
    EXPECT_EQ(img.pixel(58, 10), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(118, 10), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(100, 1), qRgb(0, 255, 0));
    auto ink = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 20; ++y)
                if (qGray(img.pixel(x, y)) < 60)
                    return true;
        return false;
    };
    EXPECT_TRUE(ink(0, 57));
    EXPECT_FALSE(ink(60, 117));  // the empty middle column
    EXPECT_TRUE(ink(120, 200));
    // A header row: only its first part, no separators.
    TextDC h(200, 20);
    FODrawTabbedText(&h.dc, row, CString(u"Head\tX"), TRUE, FALSE, 2, positions, RGB(255, 0, 0), RGB(0, 255, 0),
                     RGB(0, 0, 0));
    const QImage ih = h.dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    // The background colour shows where an ordinary row has its first separator.
    EXPECT_EQ(ih.pixel(58, 10), qRgb(0, 255, 0));
}

}  // namespace
