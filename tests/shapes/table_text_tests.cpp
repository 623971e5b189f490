// What a table cell shows: its displayed text on a page with record values, its text format,
// the lines its text breaks into, and its HTML block.
#include "table_support.h"
#include "../support/u8text.h"

#include "dc.h"
#include "gdiobj.h"
#include "gditypes.h"
#include "page/fodatamodel.h"
#include "shape/fohtmlcss.h"

#include <map>
#include <string>

namespace {

// A page with record values by name, in data mode unless told otherwise.
class ValuePage : public CFODataModel {
public:
    std::map<std::u16string, std::u16string> values;
    int nDataMode = 1;
    int GetDataMode() const override { return nDataMode; }
    void GetVariableText(CString& strText, const CString& strName) override
    {
        // A name with no entry gives an empty string rather than the name or its brackets, so
        // "[missing]!" comes out as "!".
        auto it = values.find(std::u16string(strName.GetString()));
        strText = it == values.end() ? CString() : CString(it->second.c_str());
    }
    CString FormatVariableValue(const CString& strText, const CString& strFormat) override
    {
        // Puts the format in front of the value so that a test can see both arguments: "5" with
        // the format "money" gives "money:5".
        return strFormat + u":" + strText;
    }
};

// A cell in a fixed-pitch face, its font selected into the DC.
struct MonoCell {
    CFOPTableCell cell;
    // Members are destroyed in reverse order, so the DC declared here goes before the cell whose
    // font is selected into it.
    CImageDC dc{400, 400};
    int nCharWidth = 0;
    MonoCell()
    {
        cell.SetFontName(u"Courier New");
        const float fSize = 10.0f;
        cell.SetFontPointSize(&fSize, nullptr);
        cell.m_bWordWrap = TRUE;
        // The font must be in the DC before the next line measures, because the extent is taken
        // with the selected font. Lines() passes the same DC on, so text is broken with the font
        // that was measured here.
        dc.SelectObject(cell.GetCellFont(&dc));
        // One letter can stand for every character because the face is fixed-pitch; with a
        // proportional face the character counts given to Lines() would mean nothing.
        nCharWidth = dc.GetTextExtent(CString(u"M")).cx;
    }
    // The lines of the text in a box whose inner width takes the given number of characters
    // and a half.
    std::vector<std::string> Lines(const CString& strText, int nChars, int nHeight = 200)
    {
        // The extra half character keeps the width clear of an exact multiple, where one pixel
        // could change the result. With characters 8 wide, 3 of them give 24 + 4 = 28.
        const int nWidth = nChars * nCharWidth + nCharWidth / 2;
        RECT rc{0, 0, nWidth + 1, nHeight};
        CStringArray lines;
        const int n = cell.BreakTextIntoLines(&dc, strText, rc, &lines);
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            out.push_back(U8(lines[i]));
        // The returned count must agree with the array that was filled. EXPECT rather than ASSERT
        // lets the function still return its lines for the caller to compare.
        EXPECT_EQ(n, static_cast<int>(out.size()));
        return out;
    }
};

}  // namespace

TEST(TableCellText, TokensTakeTheRecordValuesOnceEach)
{
    struct Case {
        const char16_t* text;
        const char* shown;
    };
    // Beyond plain replacement, these cases fix the edges: a repeated name is replaced at both
    // places, an unclosed or empty bracket stays as typed, and an unknown name takes the empty
    // text the page gives.
    const Case cases[] = {
        {u"Total: [Count]", "Total: 7"},
        {u"[a][a]", "xx"},
        {u"[b] [X]", "[X] y"},  // a value that looks like a token is not read again
        {u"open [Count", "open [Count"},
        {u"[] stays", "[] stays"},
        {u"[missing]!", "!"},
    };
    ValuePage page;
    page.values = {{u"Count", u"7"}, {u"a", u"x"}, {u"b", u"[X]"}, {u"X", u"y"}};
    CFOPTableCell cell;
    for (const Case& c : cases)
        EXPECT_EQ(U8(cell.GetDisplayText(&page, 0, c.text)), c.shown) << U8(CString(c.text));
}

TEST(TableCellText, RawTextWhileEditedOutOfDataModeOrWithoutAPage)
{
    ValuePage page;
    page.values = {{u"Count", u"7"}};
    CFOPTableCell cell;
    const CString strText(u"Total: [Count]");
    EXPECT_EQ(U8(cell.GetDisplayText(&page, 1, strText)), "Total: [Count]");
    // With the cell no longer editable, the same argument 1 stops holding back the values. The
    // cell keeps this state for the rest of the test.
    cell.m_bEditable = FALSE;
    EXPECT_EQ(U8(cell.GetDisplayText(&page, 1, strText)), "Total: 7");
    EXPECT_EQ(U8(cell.GetDisplayText(nullptr, 0, strText)), "Total: [Count]");
    page.nDataMode = 0;
    EXPECT_EQ(U8(cell.GetDisplayText(&page, 0, strText)), "Total: 7");  // names substituted
    // Outside data mode this switch decides whether names are replaced. It stays off below, yet
    // the values return once the mode is 1 again, so data mode overrides it.
    page.SetSubstitutionOn(0);
    EXPECT_EQ(U8(cell.GetDisplayText(&page, 0, strText)), "Total: [Count]");
    page.nDataMode = 1;
    EXPECT_EQ(U8(cell.GetDisplayText(&page, 0, strText)), "Total: 7");
}

TEST(TableCellText, TheValueFormatAppliesOnlyWhenAskedForAndNamed)
{
    ValuePage page;
    page.values = {{u"n", u"5"}};
    CFOPTableCell cell;
    EXPECT_EQ(U8(cell.GetDisplayText(&page, 0, u"[n]")), "5");
    // The flag alone changes nothing; the value goes through FormatVariableValue once a format is
    // named as well.
    cell.m_bUseFormat = TRUE;
    EXPECT_EQ(U8(cell.GetDisplayText(&page, 0, u"[n]")), "5");
    cell.m_strFormat = u"money";
    EXPECT_EQ(U8(cell.GetDisplayText(&page, 0, u"[n]")), "money:5");
}

TEST(TableCellText, TextFormatFollowsWrapAndAlignments)
{
    struct Case {
        BOOL bWrap;
        int nHorz, nVert;
        UINT nFlags;
    };
    // Wrapped cells carry no vertical flag, whatever their vertical alignment. Unknown values add
    // nothing: horizontal 9 falls back to left, and vertical 7 gives neither DT_VCENTER nor
    // DT_BOTTOM. DT_LEFT is zero, so it is listed for the reader and does not alter the
    // comparison.
    const Case cases[] = {
        {TRUE, 0, 2, DT_WORDBREAK | DT_LEFT},       {TRUE, 1, 1, DT_WORDBREAK | DT_CENTER},
        {TRUE, 2, 0, DT_WORDBREAK | DT_RIGHT},      {TRUE, 9, 1, DT_WORDBREAK | DT_LEFT},
        {FALSE, 1, 1, DT_SINGLELINE | DT_CENTER | DT_VCENTER},
        {FALSE, 2, 2, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM},
        {FALSE, 0, 7, DT_SINGLELINE | DT_LEFT},
    };
    CFOPTableCell cell;
    for (const Case& c : cases) {
        cell.m_bWordWrap = c.bWrap;
        cell.m_nHorzAlign = c.nHorz;
        cell.m_nVertAlign = c.nVert;
        EXPECT_EQ(cell.GetTextFormat(), c.nFlags) << c.bWrap << " " << c.nHorz << " " << c.nVert;
    }
}

TEST(TableCellText, LinesBreakAtLineEndsWordsAndInsideTooWideWords)
{
    MonoCell m;
    // Stops the test here, since with a width of 0 every box below would be one pixel wide
    // whatever count is asked for.
    ASSERT_GT(m.nCharWidth, 0);
    using V = std::vector<std::string>;
    // Each line end closes a line, so two in a row leave an empty one between, and one at the very
    // end leaves an empty last line. "\r\n" counts as a single end.
    EXPECT_EQ(m.Lines(u"A\r\n\r\nB", 10), (V{"A", "", "B"}));
    EXPECT_EQ(m.Lines(u"A\r\n", 10), (V{"A", ""}));
    EXPECT_EQ(m.Lines(u"A\nB", 10), (V{"A", "B"}));
    EXPECT_EQ(m.Lines(u"A\n", 10), (V{"A", ""}));
    // A word broken between characters ends its line before the line end that follows it.
    EXPECT_EQ(m.Lines(u"ABCDEF\r\nG", 3), (V{"ABCD", "EF", "G"}));
    // Three characters fit; the fourth passes the width and stays in its line.
    EXPECT_EQ(m.Lines(u"ABCDEFGHIJ", 3), (V{"ABCD", "EFGH", "IJ"}));
    // Words move to the next line while the box has room for more than one line.
    EXPECT_EQ(m.Lines(u"ab cd ef", 6), (V{"ab cd ", "ef"}));
    // A box only one line high breaks between characters instead.
    TEXTMETRIC tm{};
    m.dc.GetTextMetrics(&tm);
    // Six characters fit and the seventh stays in its line, so the break falls after the e, inside
    // the last word.
    EXPECT_EQ(m.Lines(u"ab cd ef", 6, tm.tmHeight + 2), (V{"ab cd e", "f"}));
    // Words move only when the inner height passes a line and a third of one.
    const int lh = tm.tmHeight + tm.tmExternalLeading;
    // This height and the next differ by one pixel and sit on either side of the limit. With lh =
    // 15 they are 22, which still breaks between characters, and 23, which moves the whole word.
    EXPECT_EQ(m.Lines(u"ab cd ef", 6, lh + lh / 3 + 2), (V{"ab cd e", "f"}));
    EXPECT_EQ(m.Lines(u"ab cd ef", 6, lh + lh / 3 + 3), (V{"ab cd ", "ef"}));
    m.cell.m_bWordWrap = FALSE;
    // Without wrapping the text comes back as one entry, its line end included, although the box
    // is far too narrow.
    EXPECT_EQ(m.Lines(u"ab cd ef\r\nx", 3), (V{"ab cd ef\r\nx"}));
}

TEST(TableCellText, CssHelpers)
{
    // A COLORREF keeps red in its lowest byte, so this value is 0x0FAB12 as a number, while the
    // hex text must start with red.
    EXPECT_EQ(U8(FOColorToHex(RGB(0x12, 0xAB, 0x0F))), "12AB0F");
    EXPECT_EQ(U8(FOCssBorderStyle(1)), "dashed");
    EXPECT_EQ(U8(FOCssBorderStyle(2)), "dotted");
    EXPECT_EQ(U8(FOCssBorderStyle(5)), "solid");
    EXPECT_EQ(U8(FOCssTextAlign(1)), "center");
    EXPECT_EQ(U8(FOCssTextAlign(2)), "right");
    EXPECT_EQ(U8(FOCssTextAlign(0)), "left");
    EXPECT_EQ(U8(FOCssFontStyle(1)), "italic");
    EXPECT_EQ(U8(FOCssFontStyle(2)), "normal");
    // The last number in each row is the expected result. Centring matches half of what remains,
    // (30 - 3 - 10) / 2 = 8, and right alignment all of it, 17; alignment 4 gives the first number
    // back like 0 should not: it yields 3. Content that is too large goes negative, with -3 / 2
    // cut towards zero to -1.
    const int offsets[][5] = {{3, 30, 10, 0, 0}, {3, 30, 10, 1, 8}, {3, 30, 10, 2, 17}, {3, 30, 10, 4, 3},
                              {3, 30, 30, 1, -1}};
    for (const auto& o : offsets)
        EXPECT_EQ(FOAlignOffset(o[0], o[1], o[2], o[3]), o[4]) << o[3];
}

TEST(TableCellHtml, TheBlockOfACellWithADottedTopLine)
{
    CFOPTableCell cell;
    // The order is left, top, right, bottom, so the outer block below is 110 - 10 = 100 wide and
    // 50 - 20 = 30 high.
    cell.GetFrame()->m_rcCell = {10, 20, 110, 50};
    cell.GetFrame()->m_TopLine.SetStyle(2);
    cell.GetFrame()->m_TopLine.SetWidth(1);
    // Red in COLORREF order, which the style must show as #FF0000.
    cell.GetFrame()->m_TopLine.m_crColor = 0x0000FF;
    cell.m_nHorzAlign = 1;
    cell.m_nVertAlign = 1;
    cell.m_nFontHeight = 12;
    cell.m_nWeight = 700;
    cell.m_strFaceName = u"Arial";
    cell.m_crText = RGB(1, 2, 3);
    cell.m_strText = u"Hi";
    const std::string html = U8(cell.GetHtml(nullptr));
    EXPECT_EQ(html,
              "<div style=\"top:20px;left:10px;width:100px;height:30px;clip:rect(0pt,100pt,30pt,0pt);"
              "border-width:1px;border-style:dotted;color:#FF0000;\">"
              "<div style=\"top:7px;left:1px;width:98px;height:24px;text-align:center;\">"
              "<span style=\"white-space:pre-line;font-family:'Arial';font-style:normal;font-size:12px;"
              "font-weight:700;color:#010203;\">Hi</span></div></div>\r\n");
    // A line of zero width yields no border text at all, not a border of 0px.
    cell.GetFrame()->m_TopLine.SetWidth(0);
    EXPECT_EQ(U8(cell.GetBorderCss()), "");
}

TEST(TableCellHtml, HostileTextsAreEscapedAndFacesReplaced)
{
    ValuePage page;
    // The markup arrives through a record value, so it is caught only if escaping comes after the
    // names are replaced.
    page.values = {{u"v", u"</span><script>alert('x')</script>"}};
    CFOPTableCell cell;
    cell.m_strText = u"a & b \"[v]\"";
    cell.m_strFaceName = u"Arial';}</style><b>";
    const std::string html = U8(cell.GetHtml(&page));
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("a &amp; b &quot;&lt;/span&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&quot;"),
              std::string::npos);
    // The expected face is read from the global resources, so the test holds whatever the default
    // is set to.
    const std::string face = "font-family:'" + U8(FOGetGlobalResources().m_strDefaultFontFace) + "'";
    EXPECT_NE(html.find(face), std::string::npos) << html;
    // Letters, a space, a hyphen and a digit are accepted, so this face is kept as given.
    cell.m_strFaceName = u"Liberation Sans-2";
    EXPECT_NE(U8(cell.GetHtml(&page)).find("font-family:'Liberation Sans-2'"), std::string::npos);
}
