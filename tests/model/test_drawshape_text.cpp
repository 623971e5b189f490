/*
 * Checks how a shape breaks its text into lines and measures them, with expected widths taken from
 * the same DC and font the shape works with. The fixture selects the shape's font first and then
 * reads margins and line height, from which Box and Tall build rectangles. Break runs
 * BreakTextLines on such a rectangle and returns the lines, which tests compare with exact texts
 * or check against the width. Further tests cover MeasureText, the font and format flags derived
 * from the shape's properties, and BreakShownTextLines on very long text.
 */
#include "coll.h"
#include "dc.h"
#include "drawshape_fakes.h"
#include "property/fostdprops.h"
#include "shape/fotextmeasure.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Line breaking on an image DC with the shape's own font selected.
class BreakLines : public DrawShapeTest {
protected:
    void SetUp() override
    {
        DrawShapeTest::SetUp();
        m_pShape = std::make_unique<CFODrawShape>();
        ASSERT_TRUE(m_pShape->SetPropFloat(P_ID_FONT_POINTSIZE, 12.0f));
        m_pDC = std::make_unique<CImageDC>(600, 600);
        // The font has to be in the DC before the metrics below are read, because GetTextMetrics
        // and the later Width calls answer for the selected font.
        m_pOldFont = m_pDC->SelectObject(m_pShape->GetDrawFont(m_pDC.get()));
        m_pShape->GetCharSize(m_margins, m_pDC.get());
        TEXTMETRIC tm{};
        m_pDC->GetTextMetrics(&tm);
        m_nLineHeight = tm.tmHeight + tm.tmExternalLeading;
    }
    void TearDown() override
    {
        // Takes the shape's font out of the DC before the DC and the shape are destroyed.
        m_pDC->SelectObject(m_pOldFont);
        m_pDC.reset();
        m_pShape.reset();
        DrawShapeTest::TearDown();
    }
    int Width(const CString& s) const { return m_pDC->GetTextExtent(s).cx; }
    // A rectangle whose usable width is exactly nAvailable units, nHeight high.
    CRect Box(int nAvailable, int nHeight) const
    {
        // Works back from the usable width to the rectangle: with side margins 3 and 4 and 100
        // units wanted, nLeft is 4, nRight is 103 and the rectangle is 108 wide. Columns 4 to 103
        // are the 100 usable ones, and the exact-fit tests depend on this sum.
        const int nLeft = 1 + m_margins.left;
        const int nRight = nLeft + nAvailable - 1;
        return CRect(0, 0, nRight + 1 + m_margins.right, nHeight);
    }
    std::vector<CString> Break(const CString& s, const CRect& rc)
    {
        CStringArray lines;
        const int n = m_pShape->BreakTextLines(m_pDC.get(), s, rc, lines);
        std::vector<CString> v;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            v.push_back(lines[i]);
        EXPECT_EQ(n, static_cast<int>(v.size()));
        return v;
    }
    // Wide enough that the short texts used with it do not wrap, so breaks come from their own
    // line ends.
    CRect Tall() const { return Box(5000, 40 * m_nLineHeight); }

    std::unique_ptr<CFODrawShape> m_pShape;
    std::unique_ptr<CImageDC> m_pDC;
    CFont* m_pOldFont = nullptr;
    CRect m_margins;
    int m_nLineHeight = 0;
};

TEST_F(BreakLines, LineBreaks)
{
    // CR LF counts as one break, and so does a lone CR or LF. A break at the very end opens an
    // empty last line, so "one\n" gives two lines, while empty text gives none.
    struct Case {
        const char16_t* text;
        std::vector<CString> lines;
    } cases[] = {
        {u"one\r\ntwo", {u"one", u"two"}},
        {u"one\ntwo", {u"one", u"two"}},
        {u"one\rtwo", {u"one", u"two"}},
        {u"one\r\n", {u"one", u""}},
        {u"one\n", {u"one", u""}},
        {u"one\r\n\r\ntwo", {u"one", u"", u"two"}},
        {u"  lead", {u"  lead"}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        EXPECT_EQ(Break(c.text, Tall()), c.lines);
    }
}

TEST_F(BreakLines, WordWrapKeepsTheBlankAfterTheLastWord)
{
    // The box is exactly as wide as "alpha " with its blank, so nothing of "beta" fits. The blank
    // stays at the end of the first line, which keeps the joined lines equal to the text.
    const CRect rc = Box(Width(u"alpha "), 40 * m_nLineHeight);
    ASSERT_GT(Width(u"alpha beta"), Width(u"alpha "));
    EXPECT_EQ(Break(u"alpha beta", rc), (std::vector<CString>{u"alpha ", u"beta"}));
    EXPECT_EQ(Break(u"alpha beta gamma", Box(Width(u"alpha beta "), 40 * m_nLineHeight)),
              (std::vector<CString>{u"alpha beta ", u"gamma"}));
}

// Word wrap fills each line in turn: the lines hold the text, the words of each fit the box, and
// the first word of the next line would not have fitted after them. For boxes of several widths.
TEST_F(BreakLines, WrappedLinesEachFitAndTakeEveryWordThatFits)
{
    CString text;
    const char16_t* words[] = {u"alpha", u"be", u"gamma", u"delta", u"epsilonic", u"zeta", u"eta", u"theta"};
    for (int i = 0; i < 48; ++i)
        text += CString(i ? u" " : u"") + words[i % 8];
    for (const int nChars : {12, 17, 23, 31}) {
        const int nAvailable = Width(CString(u"x")) * nChars;
        SCOPED_TRACE(nChars);
        const std::vector<CString> lines = Break(text, Box(nAvailable, 400 * m_nLineHeight));
        CString joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            joined += lines[i];
            CString shown = lines[i];
            shown.TrimRight(u' ');  // the blank after a line's last word may lie past the box
            EXPECT_LE(Width(shown), nAvailable) << lines[i].ToUtf8();
            if (i + 1 < lines.size()) {
                // Find answers -1 when the next line is a single word with no blank after it, as
                // can happen on the last line; the whole line is then the word.
                const int nBlank = lines[i + 1].Find(u' ');
                const CString next = nBlank < 0 ? lines[i + 1] : lines[i + 1].Left(nBlank);
                EXPECT_GT(Width(lines[i] + next), nAvailable) << lines[i].ToUtf8() << "|" << next.ToUtf8();
            }
        }
        EXPECT_EQ(joined, text);
    }
}

TEST_F(BreakLines, ALongWordIsSplitIntoPiecesThatFit)
{
    CString strLong;
    // The piece mixes wide and narrow characters, so the number that fits can change from line to
    // line.
    while (strLong.GetLength() < 40000)
        strLong += u"Wil1mAx.";
    struct Case {
        const char* pszName;
        CString strWord;
        int nAvailable;
    } cases[] = {
        {"a short word", u"abcdefghijklmnopqrstuvwxyz", Width(u"abcdefg")},
        {"a long word in long lines", strLong, 20000},
        {"a long word in lines of a few characters", strLong.Left(4000), Width(u"Wil1m")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The third case yields hundreds of lines in a box 40 lines high, so the joined text below
        // also shows that BreakTextLines does not stop at the bottom of the box.
        const std::vector<CString> lines = Break(c.strWord, Box(c.nAvailable, 40 * m_nLineHeight));
        ASSERT_GT(lines.size(), 2u);
        CString strJoined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            strJoined += lines[i];
            ASSERT_FALSE(lines[i].IsEmpty());
            EXPECT_LE(Width(lines[i]), c.nAvailable);
            if (i + 1 < lines.size()) {
                EXPECT_GT(Width(lines[i] + lines[i + 1].Left(1)), c.nAvailable);
            }
        }
        // Compared as a bool so that a failure does not print two strings of 40,000 characters.
        EXPECT_TRUE(strJoined == c.strWord);
    }
}

TEST_F(BreakLines, NoRoomForLinesSplitsByCharacters)
{
    // Room for "alpha b" but not for "alpha be" makes the two ways of breaking differ: word wrap
    // ends the line at "alpha ", splitting by characters goes on to "alpha b".
    const int nAvailable = Width(u"alpha b");
    ASSERT_LT(nAvailable, Width(u"alpha be"));
    EXPECT_EQ(Break(u"alpha beta", Box(nAvailable, 40 * m_nLineHeight)),
              (std::vector<CString>{u"alpha ", u"beta"}));
    // Less than one and a third line heights tall.
    const int nHeight = 2 + m_margins.top + m_margins.bottom + m_nLineHeight + m_nLineHeight / 3;
    // With a line height of 20 and no vertical margins, nHeight is 2 + 20 + 6 = 28. In a box that
    // low the first line takes as many characters as fit, even if that cuts a word.
    EXPECT_EQ(Break(u"alpha beta", Box(nAvailable, nHeight)), (std::vector<CString>{u"alpha b", u"eta"}));
}

TEST_F(BreakLines, SingleLineFormatKeepsTheWholeText)
{
    ASSERT_TRUE(m_pShape->SetPropBool(P_ID_TEXT_MULTILINE, FALSE));
    // Neither the line end nor the 10 usable units break the text; the one line still contains the
    // CR LF.
    EXPECT_EQ(Break(u"one\r\ntwo three", Box(10, 10)), (std::vector<CString>{u"one\r\ntwo three"}));
}

TEST_F(BreakLines, MeasureTextOfTheLines)
{
    CSize size;
    int nFirst = 0;
    m_pShape->MeasureText(size, m_pDC.get(), u"wide line\r\n\r\nx", Tall(), nFirst);
    const CSize szWide = m_pDC->GetTextExtent(CString(u"wide line"));
    TEXTMETRIC tm{};
    m_pDC->GetTextMetrics(&tm);
    EXPECT_EQ(size.cx, szWide.cx);
    // The height is the sum over three lines. The blank one in the middle counts as tmHeight,
    // without the external leading, and nFirst below is the first line alone.
    EXPECT_EQ(size.cy, szWide.cy + tm.tmHeight + m_pDC->GetTextExtent(CString(u"x")).cy);
    EXPECT_EQ(nFirst, szWide.cy);
}

// The lines are measured in the shape's font, and the DC gets its own font back.
TEST_F(BreakLines, MeasureTextLeavesTheDCsOwnFont)
{
    CSize inShapeFont;
    int nLineHeight = 0;
    m_pShape->MeasureText(inShapeFont, m_pDC.get(), u"wide line", Tall(), nLineHeight);
    CFont other;
    // The size is in tenths of a point, so this is 40 points against the shape's 12, and measuring
    // in the wrong font would give a different size.
    ASSERT_TRUE(other.CreatePointFont(400, u"Liberation Sans"));
    CFont* pShapeFont = m_pDC->SelectObject(&other);
    CSize size;
    m_pShape->MeasureText(size, m_pDC.get(), u"wide line", Tall(), nLineHeight);
    EXPECT_EQ(m_pDC->GetCurrentFont(), &other);
    // The local font must leave the DC before it goes out of scope.
    m_pDC->SelectObject(pShapeFont);
    EXPECT_EQ(size, inShapeFont);
}

// Empty text measures one average character wide and one line with its leading high.
TEST_F(BreakLines, MeasureTextOfNothing)
{
    CSize size;
    int nLineHeight = 0;
    m_pShape->MeasureText(size, m_pDC.get(), CString(), Tall(), nLineHeight);
    TEXTMETRIC tm{};
    m_pDC->GetTextMetrics(&tm);
    // The two results differ: the size includes the external leading, the line height does not.
    // With tmHeight 15 and leading 1 they are 16 and 15.
    EXPECT_EQ(size, CSize(tm.tmAveCharWidth, tm.tmHeight + tm.tmExternalLeading));
    EXPECT_EQ(nLineHeight, tm.tmHeight);
}

// A measure answers the text's own size and first line height, whatever the size and height
// handed in held; without a DC both are zero.
TEST_F(BreakLines, MeasureTextAnswersTheSizeWhateverItWasHanded)
{
    CSize fresh;
    int nFresh = 0;
    m_pShape->MeasureText(fresh, m_pDC.get(), u"wide line\r\nx", Tall(), nFresh);
    ASSERT_GT(fresh.cx, 0);
    // Starting above the true width would expose a measure that only raises the value it was
    // handed to the widest line.
    CSize reused(3 * fresh.cx, 999);
    int nReused = 999;
    m_pShape->MeasureText(reused, m_pDC.get(), u"wide line\r\nx", Tall(), nReused);
    EXPECT_EQ(reused, fresh);
    EXPECT_EQ(nReused, nFresh);
    FOMeasureTextLines(*m_pShape, nullptr, u"wide line", Tall(), reused, nReused);
    EXPECT_EQ(reused, CSize(0, 0));
    EXPECT_EQ(nReused, 0);
}

// The side margins are half an average character each, four times that with a bullet; the
// leading is split over top and bottom.
TEST_F(BreakLines, CharacterMarginsGrowWithABullet)
{
    TEXTMETRIC tm{};
    m_pDC->GetTextMetrics(&tm);
    ASSERT_GT(tm.tmAveCharWidth, 1);
    for (int nBullet : {0, 1, 3}) {
        SCOPED_TRACE(nBullet);
        m_pShape->SetPropInt(P_ID_BULLET_TYPE, nBullet);
        CRect rc;
        m_pShape->GetCharSize(rc, m_pDC.get());
        // Bullet types 1 and 3 give the same margins. The right and bottom sides take the odd
        // unit: an average width of 7 gives 3 and 4, and with a bullet 28 gives 14 and 14.
        const int nWidth = tm.tmAveCharWidth * (nBullet > 0 ? 4 : 1);
        EXPECT_EQ(rc.left, nWidth / 2);
        EXPECT_EQ(rc.right, nWidth - nWidth / 2);
        EXPECT_EQ(rc.top, tm.tmExternalLeading / 2);
        EXPECT_EQ(rc.bottom, tm.tmExternalLeading - tm.tmExternalLeading / 2);
    }
}

TEST_F(BreakLines, FontWithoutHeightPropertyIsNineUnitsHigh)
{
    CFODrawShape shape;
    // CreateTextFont hands over a font that the caller deletes, hence the unique_ptr.
    std::unique_ptr<CFont> pFont(shape.CreateTextFont(m_pDC.get()));
    LOGFONT lf{};
    ASSERT_GT(pFont->GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -9);
    EXPECT_EQ(lf.lfWeight, 400);
    ASSERT_TRUE(shape.SetPropBool(P_ID_FONT_VERTICAL, TRUE));
    pFont.reset(shape.CreateTextFont(m_pDC.get()));
    pFont->GetLogFont(&lf);
    EXPECT_EQ(CString(lf.lfFaceName), CString(u"@Times New Roman"));
}

TEST_F(BreakLines, DrawTextFormatFromTheAlignments)
{
    // Horizontal 1 is centred, 2 is right, and 7 falls back to left, whose flag is zero. The
    // vertical alignment shows only in single-line formats, because DT_VCENTER and DT_BOTTOM work
    // only together with DT_SINGLELINE.
    struct Case {
        int nHorz, nVert;
        BOOL bMulti;
        UINT nFormat;
    } cases[] = {
        {1, 1, TRUE, DT_WORDBREAK | DT_CENTER},
        {2, 0, TRUE, DT_WORDBREAK | DT_RIGHT},
        {0, 2, TRUE, DT_WORDBREAK},
        {1, 1, FALSE, DT_SINGLELINE | DT_CENTER | DT_VCENTER},
        {2, 2, FALSE, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM},
        {7, 0, FALSE, DT_SINGLELINE},
    };
    for (const Case& c : cases) {
        CFODrawShape shape;
        shape.SetPropInt(P_ID_TEXT_HORZ, c.nHorz);
        shape.SetPropInt(P_ID_TEXT_VERT, c.nVert);
        shape.SetPropBool(P_ID_TEXT_MULTILINE, c.bMulti);
        EXPECT_EQ(shape.GetDrawTextFormat(), c.nFormat) << c.nHorz << "," << c.nVert << "," << c.bMulti;
    }
}

}  // namespace

namespace {

// Appends whole pieces until the length is reached, so the result can overshoot: "alpha\r\n" for
// 102,400 characters ends at 102,403. The piece must not be empty, or the loop would not end.
CString Repeated(const char16_t* pszPiece, int nChars)
{
    const CString strPiece(pszPiece);
    CString s;
    while (s.GetLength() < nChars)
        s += strPiece;
    return s;
}

// A long value breaks only the lines its box shows (and one cut by its edge): the same lines the
// whole text begins with, however long the rest.
TEST_F(BreakLines, ALongTextBreaksOnlyTheLinesItsBoxShows)
{
    const int nShown = 5;
    const CRect rc = Box(Width(u"alpha beta gamma"), nShown * m_nLineHeight);
    struct Case {
        const char* pszName;
        CString strText;
    } cases[] = {
        {"words", Repeated(u"alpha beta gamma delta ", 100 * 1024)},
        {"one word", Repeated(u"x", 100 * 1024)},
        {"lines", Repeated(u"alpha\r\n", 100 * 1024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Greedy breaking: the first lines of the whole text are those of its start.
        const std::vector<CString> whole = Break(c.strText.Left(4096), rc);
        CStringArray arShown;
        const int n = m_pShape->BreakShownTextLines(m_pDC.get(), c.strText, rc, arShown);
        ASSERT_EQ(n, static_cast<int>(arShown.GetSize()));
        EXPECT_GE(n, nShown);
        ASSERT_LE(n, nShown + 2);
        // The last line of the 4096-character start may be cut short, so it has to lie beyond the
        // n lines compared.
        ASSERT_GT(whole.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(arShown[i], whole[static_cast<std::size_t>(i)]) << "line " << i;

        // Ten megabytes of it break into the same few lines.
        CString strHuge = c.strText;
        // Seven doublings take 102,400 characters to 13,107,200. Whole pieces meet at each join,
        // so the pattern carries on unbroken.
        while (strHuge.GetLength() < 10 * 1024 * 1024)
            strHuge += strHuge;
        CStringArray arHuge;
        ASSERT_EQ(m_pShape->BreakShownTextLines(m_pDC.get(), strHuge, rc, arHuge), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(arHuge[i], arShown[i]) << "line " << i;
    }
}

}  // namespace
