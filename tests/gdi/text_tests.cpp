/*
 * Checks how a DC measures, aligns, wraps and draws text, largely by comparing what the metric and
 * extent calls answer with the pixels a drawn text leaves. A test usually creates an image DC,
 * sets its mapping, has the fixture build and select a font, and then measures or draws. Two
 * helpers turn the image into numbers, one the bounding box of what was drawn, the other the
 * longest dark row, and both rely on a white background. Where rounding or the shape of glyphs
 * plays a part, results are compared within a few pixels.
 */
#include "dc.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

void PrintTo(const CRect& r, std::ostream* os);

namespace {

constexpr COLORREF kTextWhite = RGB(255, 255, 255);

// A negative height is the em size, a positive one the height of the cell, and 0 the default size.
// Escapement is in tenths of a degree, and the orientation is set to the same angle so that the
// glyphs turn with their line. The face name must leave room in lfFaceName for a final zero, which
// comes from the zeroed structure.
LOGFONT MakeLogFont(const char16_t* face, int height, int escapement = 0)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::u16string_view v(face);
    std::copy(v.begin(), v.end(), lf.lfFaceName);
    return lf;
}

// Bounding box of the pixels that are not pure white, with right and bottom exclusive: a single
// dark pixel at (3, 4) gives (3, 4, 4, 5).
CRect Ink(CDC& dc)
{
    const QImage img = dc.GetImage()->copy();
    // Starts inside out, so the first dark pixel sets all four sides. Without any ink it stays
    // that way, and IsRectEmpty is then true.
    CRect r(img.width(), img.height(), -1, -1);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                r.left = std::min<int>(r.left, x);
                r.top = std::min<int>(r.top, y);
                r.right = std::max<int>(r.right, x + 1);
                r.bottom = std::max<int>(r.bottom, y + 1);
            }
    return r;
}

// Holds the font as a member because a DC goes on using the selected font after Use has returned.
class TextTest : public ::testing::Test {
protected:
    // There is one font per fixture, so a call replaces the font an earlier DC was given. The
    // tests finish the text work of one DC before they call Use for the next. An ASSERT that fails
    // in here leaves only this helper, not the test that called it.
    void Use(CDC& dc, const char16_t* face, int height, int escapement = 0)
    {
        const LOGFONT lf = MakeLogFont(face, height, escapement);
        m_font.DeleteObject();
        ASSERT_TRUE(m_font.CreateFontIndirect(&lf));
        dc.SelectObject(&m_font);
    }
    CFont m_font;
};

TEST(FontMapping, WindowsFacesMapToMetricCompatibleFonts)
{
    // The lookup ignores case, drops the leading @ of a vertical face and knows a face by its
    // Chinese name too. A name it does not know falls back to one fixed face.
    EXPECT_EQ(GdiMapFaceName(u"Arial"), CString(u"Liberation Sans"));
    EXPECT_EQ(GdiMapFaceName(u"times new roman"), CString(u"Liberation Serif"));
    EXPECT_EQ(GdiMapFaceName(u"Courier New"), CString(u"Liberation Mono"));
    EXPECT_EQ(GdiMapFaceName(u"@SimSun"), CString(u"WenQuanYi Zen Hei"));
    EXPECT_EQ(GdiMapFaceName(u"\u5fae\u8f6f\u96c5\u9ed1"), CString(u"WenQuanYi Zen Hei"));
    EXPECT_EQ(GdiMapFaceName(u"No Such Face 123"), CString(u"DejaVu Sans"));
}

TEST_F(TextTest, MetricsOfANegativeHeightAreTheEmSize)
{
    CImageDC dc(10, 10);
    Use(dc, u"Arial", -16);
    TEXTMETRIC tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    // The cell is the em plus the internal leading: 16 + 2 = 18, made up of 15 above the baseline
    // and 3 below. Asking for a cell of 18 further down must therefore come out at the same
    // height.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmHeight, 18);
    EXPECT_EQ(tm.tmAscent, 15);
    EXPECT_GT(tm.tmAveCharWidth, 5);
    EXPECT_LT(tm.tmAveCharWidth, 10);
    // A positive height is the cell height.
    Use(dc, u"Arial", 18);
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 18);
}

TEST_F(TextTest, HeightsAreLogicalUnits)
{
    CImageDC dc(10, 10, 96);
    dc.SetMapMode(MM_LOMETRIC);
    Use(dc, u"Arial", -423);  // 0.423 cm = 16 pixels at 96 dpi
    TEXTMETRIC tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    const int em = tm.tmHeight - tm.tmInternalLeading;
    // Text is realised in whole pixels, and at 96 dpi a pixel is about 2.65 units of 0.1 mm, so a
    // tolerance of 10 allows for less than four pixels of rounding.
    EXPECT_NEAR(em, 423, 10);
}

// Fonts realised for one DC are kept for the next; each must still follow its own DC.
TEST_F(TextTest, EachDcRealisesTheFontForItsResolutionAndScale)
{
    const CString strText(u"AVAVA");
    // Measures with a font of its own and selects the old one again before that font is destroyed.
    // Each call builds an equal but new font object, so a result kept from another DC would show.
    auto extent = [&](CDC& dc, int nHeight, int nWidth) {
        LOGFONT lf = MakeLogFont(u"Arial", nHeight);
        lf.lfWidth = nWidth;
        CFont font;
        EXPECT_TRUE(font.CreateFontIndirect(&lf));
        CFont* pOld = dc.SelectObject(&font);
        const CSize ext = dc.GetTextExtent(strText);
        dc.SelectObject(pOld);
        return ext;
    };
    // A default height is 12 points of the DC's resolution.
    CImageDC low(10, 10, 96), high(10, 10, 192);
    // 12 points are 16 pixels at 96 dpi and 32 at 192, so both extents must double, apart from
    // rounding.
    const CSize lowDefault = extent(low, 0, 0);
    const CSize highDefault = extent(high, 0, 0);
    EXPECT_NEAR(highDefault.cy, 2 * lowDefault.cy, 2);
    EXPECT_NEAR(highDefault.cx, 2 * lowDefault.cx, 4);
    // A character width is logical, so a wider horizontal scale keeps the logical extent.
    CImageDC plain(10, 10), wide(10, 10);
    // Only the horizontal scale is doubled. A character width of 8 units then covers 16 pixels,
    // which measure as 8 units again, and the height does not change at all.
    wide.SetMapMode(MM_ANISOTROPIC);
    wide.SetWindowExt(CSize(100, 100));
    wide.SetViewportExt(CSize(200, 100));
    const CSize plainExt = extent(plain, -20, 8);
    const CSize wideExt = extent(wide, -20, 8);
    EXPECT_NEAR(wideExt.cx, plainExt.cx, 3);
    EXPECT_EQ(wideExt.cy, plainExt.cy);
}

TEST_F(TextTest, ExtentIsTheSumOfCharacterWidths)
{
    CImageDC dc(10, 10);
    Use(dc, u"Arial", -20);
    const CSize ext = dc.GetTextExtent(CString(u"AVAVA"));
    int w[2] = {};
    ASSERT_TRUE(dc.GetCharWidth(u'A', u'A', &w[0]));
    ASSERT_TRUE(dc.GetCharWidth(u'V', u'V', &w[1]));
    // Pairs such as AV are usually drawn closer together when kerning is on. Three A and two V
    // adding up to the full extent shows that it is off.
    EXPECT_NEAR(ext.cx, 3 * w[0] + 2 * w[1], 2);  // no kerning
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(ext.cy, tm.tmHeight);
    SIZE s{};
    ASSERT_TRUE(dc.GetTextExtentPoint32(u"AVAVA", 5, &s));
    EXPECT_EQ(CSize(s), ext);
    int fit = 0;
    int dx[5] = {};
    // Half the width holds two or three of the five letters. The partial widths are still filled
    // in for the whole text, so the last one equals the full extent.
    ASSERT_TRUE(dc.GetTextExtentExPoint(u"AVAVA", 5, ext.cx / 2, &fit, dx, nullptr));
    EXPECT_GE(fit, 2);
    EXPECT_LE(fit, 3);
    EXPECT_EQ(dx[4], ext.cx);
    // Character extra spacing: once for every character drawn, the control characters not.
    dc.SetTextCharacterExtra(3);
    EXPECT_EQ(dc.GetTextExtent(CString(u"AVAVA")).cx, ext.cx + 5 * 3);
    // Six characters but five drawn ones: the tab adds neither a width nor the extra 3 units.
    EXPECT_EQ(dc.GetTextExtent(CString(u"AV\tAVA")).cx, ext.cx + 5 * 3);
    dc.SetTextCharacterExtra(0);
}

TEST_F(TextTest, JustificationWidensTheBlanksOnly)
{
    CImageDC dc(400, 60);
    Use(dc, u"Arial", -20);
    const CString strText(u"ab cd ef");
    const int nPlain = dc.GetTextExtent(strText).cx;
    const int nSolid = dc.GetTextExtent(CString(u"abcd")).cx;
    // 31 does not divide evenly between two blanks. Giving each 15 would make only 30, so the
    // exact comparison below catches a lost remainder.
    ASSERT_TRUE(dc.SetTextJustification(31, 2));
    EXPECT_EQ(dc.GetTextExtent(strText).cx, nPlain + 31);
    // Text without blanks keeps its width; a count of 0 switches it off.
    EXPECT_EQ(dc.GetTextExtent(CString(u"abcd")).cx, nSolid);
    dc.TextOut(0, 0, strText);
    // The ink may differ from the extent by a few pixels, because the first and last glyph do not
    // fill their advance.
    EXPECT_NEAR(Ink(dc).Width(), nPlain + 31, 3);
    dc.SetTextJustification(0, 0);
    EXPECT_EQ(dc.GetTextExtent(strText).cx, nPlain);
    // Saved and restored with the DC.
    const int nSaved = dc.SaveDC();
    dc.SetTextJustification(10, 1);
    dc.RestoreDC(nSaved);
    EXPECT_EQ(dc.GetTextExtent(strText).cx, nPlain);
}

TEST_F(TextTest, AbcWidthsSplitTheAdvanceAroundTheInk)
{
    CImageDC dc(10, 10);
    Use(dc, u"Arial", -40);
    ABC abc[3] = {};
    ASSERT_TRUE(dc.GetCharABCWidths(u'l', u'n', abc));
    for (int i = 0; i < 3; ++i) {
        int w = 0;
        dc.GetCharWidth(u'l' + i, u'l' + i, &w);
        // The left gap, the ink and the right gap together make the advance. abcB is unsigned and
        // is cast first, because a negative gap added to it would otherwise wrap round.
        EXPECT_EQ(abc[i].abcA + int(abc[i].abcB) + abc[i].abcC, w) << i;
        EXPECT_GT(abc[i].abcB, 0u) << i;
        EXPECT_GE(abc[i].abcA, 0) << i;
    }
    // The ink of "l" is far narrower than its advance; a blank has no ink.
    EXPECT_LT(int(abc[0].abcB), abc[0].abcA + int(abc[0].abcB) + abc[0].abcC);
    EXPECT_GT(abc[0].abcA, 0);
    ABC blank{};
    ASSERT_TRUE(dc.GetCharABCWidths(u' ', u' ', &blank));
    EXPECT_EQ(blank.abcB, 0u);
    // A range whose last character comes before its first is refused.
    EXPECT_FALSE(dc.GetCharABCWidths(u'b', u'a', abc));
}

TEST_F(TextTest, TextAlignReferencePoints)
{
    struct Case {
        UINT align;
        bool inkAbove;  // all ink above the reference y
        bool inkLeft;   // all ink left of the reference x
    };
    // The reference point is (100, 50). H has no descender, so with TA_BASELINE all its ink lies
    // above y = 50. The limits of 51 and 101 leave one pixel for soft edges.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, false, false},
        {TA_LEFT | TA_BASELINE, true, false},
        {TA_RIGHT | TA_BOTTOM, true, true},
    };
    for (const Case& c : cases) {
        CImageDC dc(200, 100, 96, kTextWhite);
        Use(dc, u"Arial", -30);
        dc.SetTextAlign(c.align);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(100, 50, CString(u"HH"));
        const CRect ink = Ink(dc);
        ASSERT_FALSE(ink.IsRectEmpty());
        if (c.inkAbove)
            EXPECT_LE(ink.bottom, 51) << c.align;
        else
            EXPECT_GE(ink.top, 50) << c.align;
        if (c.inkLeft)
            EXPECT_LE(ink.right, 101) << c.align;
        else
            EXPECT_GE(ink.left, 100) << c.align;
    }
    CImageDC dc(200, 100, 96, kTextWhite);
    Use(dc, u"Arial", -30);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(100, 10, CString(u"HHHH"));
    const CRect ink = Ink(dc);
    EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);
}

TEST_F(TextTest, OpaqueModeFillsTheTextCell)
{
    CImageDC dc(100, 40, 96, kTextWhite);
    Use(dc, u"Arial", -16);
    dc.SetBkColor(RGB(0, 0, 255));
    dc.SetBkMode(OPAQUE);
    dc.TextOut(10, 10, CString(u"x"));
    const CSize ext = dc.GetTextExtent(CString(u"x"));
    // The corner of the cell is clear of the letter's ink, so it shows the background alone. The
    // cell ends exactly at the extent: its last row is blue and the row after it is still white.
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(10, 10 + ext.cy - 1), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(10, 10 + ext.cy), kTextWhite);
    CImageDC clear(100, 40, 96, kTextWhite);
    Use(clear, u"Arial", -16);
    clear.SetBkColor(RGB(0, 0, 255));
    clear.SetBkMode(TRANSPARENT);
    clear.TextOut(10, 10, CString(u"x"));
    EXPECT_EQ(clear.GetPixel(10, 10), kTextWhite);
}

TEST_F(TextTest, EscapementOf900DrawsUpward)
{
    CImageDC dc(200, 200, 96, kTextWhite);
    Use(dc, u"Arial", -20, 900);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.TextOut(100, 150, CString(u"Upward text"));
    const CRect ink = Ink(dc);
    ASSERT_FALSE(ink.IsRectEmpty());
    // The line now runs up the image, so its length shows in the height of the ink. The tops of
    // the letters point left, which is why the ascent limits the left side and the descent the
    // right.
    EXPECT_GT(ink.Height(), 3 * ink.Width());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    EXPECT_LE(ink.bottom, 151);                     // it starts at the reference point and rises
    EXPECT_LE(ink.right, 101 + tm.tmDescent);       // only descenders cross the baseline
    EXPECT_GE(ink.left, 100 - tm.tmAscent);
}

TEST_F(TextTest, VerticalFacesKeepWideCharactersUpright)
{
    // The ink of a line in a vertical face, turned to run downward.
    auto ink = [this](const char16_t* text, int nHeight) {
        CImageDC dc(200, 300, 96, kTextWhite);
        Use(dc, u"@SimSun", nHeight, 2700);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(100, 20, CString(text));
        CString face;
        dc.GetTextFace(face);
        // GetTextFace answers the name that was asked for, with its @, although another font
        // supplies the glyphs.
        EXPECT_EQ(face, CString(u"@SimSun"));
        return Ink(dc);
    };
    const CRect line = ink(u"\u4e2d\u6587\u5b57", -24);
    ASSERT_FALSE(line.IsRectEmpty());
    // Three glyphs of 24 pixels make a line about 72 long and 24 wide. A line that was not turned
    // would be wider than it is high.
    EXPECT_GT(line.Height(), 2 * line.Width());  // runs downward
    EXPECT_GE(line.top, 18);
    // Each wide glyph stands upright in it: the stroke of "one" lies across the line.
    const CRect stroke = ink(u"\u4e00", -48);
    ASSERT_FALSE(stroke.IsRectEmpty());
    // The single glyph is one horizontal stroke. Turned along with the line it would be tall and
    // narrow, so a wide ink box means that it was kept upright.
    EXPECT_GT(stroke.Width(), 3 * stroke.Height());
}

TEST_F(TextTest, DrawTextWordBreakCalcRectIsStable)
{
    CImageDC dc(300, 300);
    Use(dc, u"Arial", -14);
    const CString text(u"The quick brown fox jumps over the lazy dog");
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The rectangle has a width of 100 and no height. DT_CALCRECT keeps the left and top, wraps
    // within the width and moves the bottom down to the returned height, which is a whole number
    // of text lines.
    CRect r(10, 10, 110, 10);
    const int h = dc.DrawText(text, &r, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(h, r.Height());
    EXPECT_EQ(h % tm.tmHeight, 0);
    EXPECT_GE(h / tm.tmHeight, 3);
    EXPECT_LE(r.Width(), 100);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
    // Measured again from the same start, because a layout that depended on an earlier call would
    // give another box.
    CRect again(10, 10, 110, 10);
    EXPECT_EQ(dc.DrawText(text, &again, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX), h);
    EXPECT_EQ(again, r);
    // Every line fits: drawing into the computed box leaves nothing outside it.
    CImageDC out(300, 300, 96, kTextWhite);
    Use(out, u"Arial", -14);
    out.SetBkMode(TRANSPARENT);
    CRect box(10, 10, 110, 10 + h);
    // DT_NOCLIP lets text that did not fit run out of the box, where Ink sees it. With clipping
    // on, a wrong measurement would stay hidden.
    out.DrawText(text, &box, DT_WORDBREAK | DT_NOCLIP);
    const CRect ink = Ink(out);
    EXPECT_GE(ink.left, 9);  // a glyph may overhang its cell by a pixel
    EXPECT_LE(ink.right, 111);
    EXPECT_LE(ink.bottom, 10 + h);
}

TEST_F(TextTest, DrawTextLinesAndSingleLine)
{
    CImageDC dc(300, 300);
    Use(dc, u"Arial", -14);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    struct Case {
        const char16_t* text;
        UINT format;
        int lines;
    };
    // CR LF is one break, and CR or LF alone is one as well. An empty line in the middle counts, a
    // break at the very end adds no line, DT_SINGLELINE ignores breaks, and empty text has no
    // height.
    const Case cases[] = {
        {u"a\r\nb", 0, 2},
        {u"a\nb\rc", 0, 3},
        {u"a\r\n\r\nb", 0, 3},
        {u"a\r\n", 0, 1},
        {u"a\r\nb", DT_SINGLELINE, 1},
        {u"", 0, 0},
    };
    for (const Case& c : cases) {
        CRect r(0, 0, 200, 0);
        EXPECT_EQ(dc.DrawText(c.text, -1, &r, c.format | DT_CALCRECT), c.lines * tm.tmHeight) << CString(c.text);
    }
    CRect single(0, 0, 0, 0);
    dc.DrawText(u"Hello", -1, &single, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(single.Width(), dc.GetTextExtent(CString(u"Hello")).cx);
    CRect pre(0, 0, 0, 0), nopre(0, 0, 0, 0);
    dc.DrawText(u"&File", -1, &pre, DT_SINGLELINE | DT_CALCRECT);
    dc.DrawText(u"&File", -1, &nopre, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    // The & only marks the next letter for underlining, so it takes no width unless DT_NOPREFIX
    // makes it an ordinary character.
    EXPECT_EQ(pre.Width(), dc.GetTextExtent(CString(u"File")).cx);
    EXPECT_GT(nopre.Width(), pre.Width());
}

TEST_F(TextTest, DrawTextAlignsInTheRectangle)
{
    CImageDC dc(200, 100, 96, kTextWhite);
    Use(dc, u"Arial", -16);
    dc.SetBkMode(TRANSPARENT);
    CRect r(0, 0, 200, 100);
    const int h = dc.DrawText(u"Mid", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const CRect ink = Ink(dc);
    EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 50, 5);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The returned height counts from the top of the rectangle to the bottom of the text, not the
    // text alone. With a text height of 18 it is 41 + 18 = 59.
    EXPECT_EQ(h, (100 - tm.tmHeight) / 2 + tm.tmHeight);

    CImageDC right(200, 100, 96, kTextWhite);
    Use(right, u"Arial", -16);
    right.SetBkMode(TRANSPARENT);
    right.DrawText(u"End", -1, &r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    const CRect ink2 = Ink(right);
    EXPECT_LE(ink2.right, 200);
    EXPECT_GE(ink2.right, 195);
    EXPECT_GE(ink2.top, 100 - tm.tmHeight);
}

TEST_F(TextTest, EndEllipsisAndClipping)
{
    CImageDC dc(300, 60, 96, kTextWhite);
    Use(dc, u"Arial", -16);
    dc.SetBkMode(TRANSPARENT);
    // One caption and one rectangle 60 pixels wide in three variants: shortened with an ellipsis,
    // cut by the clip, and unclipped. The last has to pass x = 100, which shows that the first two
    // were really held back.
    CRect r(0, 0, 60, 30);
    dc.DrawText(u"A rather long caption", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(Ink(dc).right, 60);
    CImageDC clipped(300, 60, 96, kTextWhite);
    Use(clipped, u"Arial", -16);
    clipped.SetBkMode(TRANSPARENT);
    clipped.DrawText(u"A rather long caption", -1, &r, DT_SINGLELINE);
    EXPECT_LE(Ink(clipped).right, 60);
    CImageDC free(300, 60, 96, kTextWhite);
    Use(free, u"Arial", -16);
    free.SetBkMode(TRANSPARENT);
    free.DrawText(u"A rather long caption", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Ink(free).right, 100);
}

TEST_F(TextTest, ExpandTabsUsesEightAverageCharacters)
{
    CImageDC dc(10, 10);
    Use(dc, u"Courier New", -16);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    CRect r(0, 0, 0, 0);
    dc.DrawText(u"a\tb", -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
    // The tab moves to the next stop, eight average widths from the start. The letter a is
    // narrower than that, so it adds nothing and only the b comes on top.
    EXPECT_EQ(r.Width(), 8 * tm.tmAveCharWidth + dc.GetTextExtent(CString(u"b")).cx);
}

// Repeated measuring in one DC keeps following the selected font and the mapping.
TEST_F(TextTest, WidthsFollowFontAndMappingChanges)
{
    const CString text(u"Wide 1234 text");
    CImageDC dc(10, 10);
    Use(dc, u"Arial", -20);
    const int w20 = dc.GetTextExtent(text).cx;
    EXPECT_EQ(dc.GetTextExtent(text).cx, w20);
    Use(dc, u"Courier New", -20);
    const int mono = dc.GetTextExtent(text).cx;
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // In a fixed-pitch face each of the 14 characters has the average width, so the product is
    // exact.
    EXPECT_EQ(mono, text.GetLength() * tm.tmAveCharWidth);
    EXPECT_NE(mono, w20);
    Use(dc, u"Arial", -40);
    EXPECT_NEAR(dc.GetTextExtent(text).cx, 2 * w20, 3);
    Use(dc, u"Arial", -20);
    // Back at the first font, the first width must return, so no width measured with the other
    // fonts may linger.
    EXPECT_EQ(dc.GetTextExtent(text).cx, w20);
    // Logical units twice as small: the same text is twice as many of them wide.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2, 2);
    dc.SetViewportExt(1, 1);
    Use(dc, u"Arial", -40);
    // A height of 40 units is now 20 pixels, the size of the first font. Its w20 pixels are
    // therefore 2 x w20 units.
    EXPECT_NEAR(dc.GetTextExtent(text).cx, 2 * w20, 4);
}

}  // namespace

namespace {

// The row with the longest run of dark pixels: its y and length.
std::pair<int, int> LongestDarkRow(CDC& dc)
{
    const QImage img = dc.GetImage()->copy();
    // Stays at row -1 with length 0 if no pixel is dark. Among rows of equal length the topmost
    // wins, since only a longer run replaces the best.
    std::pair<int, int> best{-1, 0};
    for (int y = 0; y < img.height(); ++y) {
        int nRun = 0;
        for (int x = 0; x < img.width(); ++x) {
            // A lighter pixel sets the run back to 0, so gaps between letters break it while an
            // unbroken line keeps growing.
            nRun = qRed(img.pixel(x, y)) < 128 ? nRun + 1 : 0;
            if (nRun > best.second)
                best = {y, nRun};
        }
    }
    return best;
}

}  // namespace

// An underlined or struck-out text draws its line across the text inside its cell: under the
// baseline, or through the letters above it; also with the origin moved and the mapping scaled.
TEST_F(TextTest, UnderlineAndStrikeoutLieAcrossTheTextInItsCell)
{
    for (const bool bStrike : {false, true})
        for (const int nScale : {1, 2}) {
            SCOPED_TRACE(testing::Message() << (bStrike ? "strikeout" : "underline") << " at " << nScale << "x");
            CImageDC dc(400, 200, 96, kTextWhite);
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(100, 100);
            dc.SetViewportExt(100 * nScale, 100 * nScale);
            dc.SetViewportOrg(30, 15);
            // The font is built here because Use has no way to ask for an underline or a
            // strikeout.
            LOGFONT lf = MakeLogFont(u"Arial", -20);
            lf.lfUnderline = bStrike ? 0 : 1;
            lf.lfStrikeOut = bStrike ? 1 : 0;
            m_font.DeleteObject();
            ASSERT_TRUE(m_font.CreateFontIndirect(&lf));
            dc.SelectObject(&m_font);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextAlign(TA_LEFT | TA_TOP);
            dc.TextOut(10, 20, CString(u"xx xx"));
            TEXTMETRIC tm{};
            dc.GetTextMetrics(&tm);
            const CSize ext = dc.GetTextExtent(CString(u"xx xx"));
            CRect cell(10, 20, 10 + ext.cx, 20 + ext.cy);
            // Scans work in device pixels, so the cell is converted first. At 2x its top goes from
            // 20 to 20 x 2 + 15 = 55. The ascent is a logical height, not a position, and is only
            // scaled.
            dc.LPtoDP(&cell);
            const int nBaseline = cell.top + tm.tmAscent * nScale;
            const auto [y, nLength] = LongestDarkRow(dc);
            // The blank in the text breaks up the letters' own ink, so only a line drawn across
            // the whole text, blank included, reaches this length. One unit is allowed at each
            // end.
            EXPECT_GE(nLength, cell.Width() - 2 * nScale);
            if (bStrike) {
                EXPECT_LT(y, nBaseline);
                // A strikeout must also lie below the upper third of the ascent, so a line along
                // the top of the cell would not pass.
                EXPECT_GT(y, cell.top + tm.tmAscent * nScale / 3);
            } else {
                EXPECT_GE(y, nBaseline);
                EXPECT_LT(y, cell.bottom);
            }
        }
}
