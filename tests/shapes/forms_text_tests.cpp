// The edit box's text: its own line breaking with a fixed-advance font, and where the layout
// puts each line.
#include "coll.h"
#include "forms_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A box whose text is Courier New (Liberation Mono: every character has the same advance),
// with that font selected into the DC as the drawing pass has it.
struct MonoBox {
    EditBoxPtr box = NewEditBox();
    CImageDC dc{400, 200};
    MonoBox()
    {
        // The font properties are set before GetDrawFont, so the DC measures with the very font
        // the box uses. Width and LineHeight rely on that selection.
        box->SetPropString(P_ID_FONT_FACENAME, u"Courier New");
        box->SetPropFloat(P_ID_FONT_POINTSIZE, 10.0f);
        dc.SelectObject(box->GetDrawFont(&dc));
    }
    int Width(const CString& s) { return dc.GetTextExtent(s).cx; }
    int LineHeight()
    {
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        return tm.tmHeight + tm.tmExternalLeading;
    }
    // A rectangle whose wrap width is exactly that of the sample text, and nLines line heights
    // high besides the insets.
    CRect RectFor(const CString& strFits, double dLines)
    {
        const CRect rcMargins = box->GetTextMargins(&dc);
        const int cx = Width(strFits) + 1 + rcMargins.left + rcMargins.right;
        // A fractional line count is cut to whole units before the insets are added: 1.2 lines of
        // height 15 give 18.
        const int cy = static_cast<int>(dLines * LineHeight()) + 2 + rcMargins.top + rcMargins.bottom;
        return CRect(0, 0, cx, cy);
    }
    std::vector<CString> Break(const CString& strText, const CRect& rc)
    {
        CStringArray arLines;
        const int n = box->BreakTextLines(&dc, strText, rc, arLines);
        std::vector<CString> lines;
        for (INT_PTR i = 0; i < arLines.GetSize(); ++i)
            lines.push_back(arLines[i]);
        // The returned count has to agree with the array, so each case in the table checks both.
        EXPECT_EQ(n, static_cast<int>(lines.size()));
        return lines;
    }
};

// The brackets make blanks and empty lines visible: "ab " and "cd" give "[ab ][cd]", "x" and an
// empty line give "[x][]", and no lines at all give an empty string.
std::string Joined(const std::vector<CString>& lines)
{
    std::string s;
    for (const CString& line : lines)
        s += "[" + line.ToUtf8() + "]";
    return s;
}

}  // namespace

TEST(FormText, BreakTextLinesTable)
{
    struct Case {
        const char16_t* text;
        const char16_t* fits;  // the wrap width is this text's width
        double dLines;         // the box's height in line heights
        BOOL bMultiLine;
        const char* expected;
    };
    // CR LF, LF and CR each count as one break, and a break at the end opens an empty last line.
    // Blanks count towards the width: "ab   " fills five characters, so "cd ef" starts the next
    // line. With room for only 1.2 lines the text is cut by characters, giving "ab c" and "d".
    // Empty text gives no line, not one empty line.
    const Case cases[] = {
        {u"x\r\n", u"xxxx", 3, TRUE, "[x][]"},
        {u"x\n", u"xxxx", 3, TRUE, "[x][]"},
        {u"x\r", u"xxxx", 3, TRUE, "[x][]"},
        {u"a\r\n\r\nb", u"xxxx", 3, TRUE, "[a][][b]"},
        {u"ab cd", u"xxxx", 3, TRUE, "[ab ][cd]"},          // the blank stays on line 1
        {u"ab   cd ef", u"xxxxx", 3, TRUE, "[ab   ][cd ef]"},
        {u"abcdefghij", u"xxxx", 3, TRUE, "[abcd][efgh][ij]"},  // an overlong word by characters
        {u"ab cd", u"xxxx", 1.2, TRUE, "[ab c][d]"},        // too low for word wrap
        {u"abcdefghij", u"x", 3, TRUE, "[a][b][c][d][e][f][g][h][i][j]"},
        {u"abcdefghij", u"", 3, TRUE, "[a][b][c][d][e][f][g][h][i][j]"},  // at least one each
        {u"a\r\nb c d e f", u"x", 3, FALSE, "[a\r\nb c d e f]"},  // single line never breaks
        {u"", u"xxxx", 3, TRUE, ""},
    };
    for (const Case& c : cases) {
        // A new box and DC for each case keep the multi-line flag and other settings from carrying
        // over.
        MonoBox mono;
        mono.box->SetPropBool(P_ID_TEXT_MULTILINE, c.bMultiLine);
        const CRect rc = mono.RectFor(CString(c.fits), c.dLines);
        EXPECT_EQ(Joined(mono.Break(CString(c.text), rc)), c.expected) << CString(c.text).ToUtf8();
    }
}

TEST(FormText, BreakingLeavesTheWindowExtentAsItWas)
{
    MonoBox mono;
    // The mapping mode comes first, because the extents can be set only in a scalable mode. The
    // window and viewport widths differ, 200 to 400, so an extent left altered by the breaking
    // would show.
    mono.dc.SetMapMode(MM_ANISOTROPIC);
    mono.dc.SetWindowExt(200, 300);
    mono.dc.SetViewportExt(400, 300);
    mono.Break(u"one two three four five six", CRect(0, 0, 60, 100));
    EXPECT_EQ(mono.dc.GetWindowExt(), CSize(200, 300));
}

TEST(FormText, LayoutPlacesEachLine)
{
    struct Case {
        int nHorz, nVert;
        BOOL bMultiLine;
    };
    // Horizontal 0, 1 and 2 mean left, centre and right; vertical 0, 1 and 2 mean top, middle and
    // bottom. The multi-line cases all ask for the middle and still expect the top.
    const Case cases[] = {{0, 1, TRUE}, {1, 1, TRUE}, {2, 1, TRUE}, {0, 0, FALSE}, {0, 1, FALSE}, {2, 2, FALSE}};
    for (const Case& c : cases) {
        MonoBox mono;
        mono.box->SetPropInt(P_ID_TEXT_HORZ, c.nHorz);
        mono.box->SetPropInt(P_ID_TEXT_VERT, c.nVert);
        mono.box->SetPropBool(P_ID_TEXT_MULTILINE, c.bMultiLine);
        const CRect rc(20, 10, 220, 110);
        const COLORREF cr = 0;
        // The text holds a line break, so multi-line mode gives two lines, while single-line mode
        // keeps the break inside its one line.
        mono.box->LayoutTextLines(&mono.dc, u"ab\r\nabcd", rc, &cr, mono.box->GetDrawTextFormat());
        const auto& xs = mono.box->GetDrawnLineX();
        const auto& ys = mono.box->GetDrawnLineY();
        const auto& texts = mono.box->GetDrawnLineText();
        const CRect rcMargins = mono.box->GetTextMargins(&mono.dc);
        // The text area lies one unit inside the rectangle on each side, and then inside the
        // margins. With zero margins (20, 10, 220, 110) becomes (21, 11, 219, 109).
        const CRect rcIn(rc.left + 1 + rcMargins.left, rc.top + 1 + rcMargins.top, rc.right - 1 - rcMargins.right,
                         rc.bottom - 1 - rcMargins.bottom);
        ASSERT_EQ(texts.size(), c.bMultiLine ? 2u : 1u);
        const int w0 = mono.Width(texts[0]);
        // The block height is two line heights in multi-line mode. Otherwise it is the measured
        // height of the one line, break characters included.
        const int H = c.bMultiLine ? 2 * mono.dc.GetTextExtent(u"ab").cy : mono.dc.GetTextExtent(texts[0]).cy;
        const int xExpected = c.nHorz == 0 ? rcIn.left : c.nHorz == 1 ? rcIn.left + (rcIn.right - w0 - rcIn.left) / 2
                                                                       : rcIn.right - w0;
        int yExpected = rcIn.top;  // multi-line text starts at the top
        if (!c.bMultiLine && c.nVert == 1)
            yExpected = rcIn.top + (rcIn.bottom - rcIn.top - H) / 2;
        if (!c.bMultiLine && c.nVert == 2)
            yExpected = rcIn.bottom - H;
        EXPECT_EQ(static_cast<int>(xs[0]), xExpected) << c.nHorz << c.nVert << c.bMultiLine;
        EXPECT_EQ(static_cast<int>(ys[0]), yExpected) << c.nHorz << c.nVert << c.bMultiLine;
        if (c.bMultiLine) {
            // H covers two equal lines, so half of it is the step from the first line to the
            // second.
            EXPECT_EQ(static_cast<int>(ys[1]), yExpected + H / 2);
        }
    }
}

TEST(FormText, LinesMirrorOnAnUpwardYAxis)
{
    MonoBox mono;
    mono.dc.SetMapMode(MM_ANISOTROPIC);
    // The negative height turns the y axis upward. With the viewport origin at 200, device y is
    // 200 minus logical y, so the rectangle's 10 to 110 falls on 190 to 90, inside the image.
    mono.dc.SetWindowExt(1, -1);
    mono.dc.SetViewportExt(1, 1);
    mono.dc.SetViewportOrg(0, 200);
    const CRect rc(20, 10, 220, 110);
    const COLORREF cr = 0;
    mono.box->LayoutTextLines(&mono.dc, u"ab", rc, &cr, mono.box->GetDrawTextFormat());
    ASSERT_EQ(mono.box->GetDrawnLineY().size(), 1u);
    const CRect rcMargins = mono.box->GetTextMargins(&mono.dc);
    // The line's y is mirrored about the middle of the rectangle, (10 + 110) / 2 = 60. With zero
    // margins a top of 11 becomes 120 - 11 = 109.
    EXPECT_EQ(static_cast<int>(mono.box->GetDrawnLineY()[0]), 2 * 60 - (rc.top + 1 + rcMargins.top));
}

TEST(FormText, AutoGrowWidensAndHeightensButNeverShrinks)
{
    MonoBox mono;
    mono.box->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    mono.box->SetValueText(u"a rather long single line of text");
    const CRect rcBefore = mono.box->GetNormalBoundRect();
    mono.box->FitHeightToText(&mono.dc);
    EXPECT_EQ(mono.box->GetNormalBoundRect(), rcBefore);  // auto-grow is off

    mono.box->SetAutoGrow(TRUE);
    mono.box->FitHeightToText(&mono.dc);
    const CRect rcMargins = mono.box->GetTextMargins(&mono.dc);
    // The text is measured against the rectangle from before the growth, as the expected size has
    // to follow from the old box and not from the result.
    const CSize szText = mono.box->MeasureTextBlock(&mono.dc, rcBefore, mono.box->GetValueText());
    const CRect rcAfter = mono.box->GetNormalBoundRect();
    // The top left corner stays fixed, so the box grows to the right and downward.
    EXPECT_EQ(rcAfter.TopLeft(), rcBefore.TopLeft());
    EXPECT_EQ(rcAfter.Width(), szText.cx + rcMargins.left + rcMargins.right + 2 + 2);
    // The height is the larger of the old one and what the text needs, so a line lower than the
    // box leaves the height alone while the width grows.
    EXPECT_EQ(rcAfter.Height(), std::max(rcBefore.Height(), szText.cy + rcMargins.top + rcMargins.bottom + 2 + 2 + 2));

    // A short text leaves the grown box as it is; a box in a group never grows.
    mono.box->SetValueText(u"a");
    mono.box->FitHeightToText(&mono.dc);
    EXPECT_EQ(mono.box->GetNormalBoundRect(), rcAfter);
    EditBoxPtr grouped = NewEditBox();
    // A second edit box serves as the owner, since it is enough here that the box has one.
    EditBoxPtr group = NewEditBox(CRect(0, 0, 300, 300));
    grouped->SetAutoGrow(TRUE);
    grouped->SetOwnerGroup(group.get());
    grouped->SetValueText(u"a rather long single line of text that does not fit");
    grouped->FitHeightToText(&mono.dc);
    // This is the default rectangle of NewEditBox, unchanged although auto-grow is on and the text
    // is too long for it.
    EXPECT_EQ(grouped->GetNormalBoundRect(), CRect(10, 10, 110, 40));
}

TEST(FormText, ATurnedBoxGrowsAlongItsOwnSidesAndStaysPut)
{
    // A box turned upright: its text runs up, so it grows in height only, and a second fit
    // leaves it as it is.
    MonoBox mono;
    mono.box->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    mono.box->SetValueText(u"a rather long single line of text");
    // The angle is in tenths of a degree, so 900 is a quarter turn. The box, 100 by 30, then
    // stands upright, and growth along its text shows in the height of the bound rectangle.
    mono.box->Rotate(900);
    // The outline is taken after the turn but before auto-grow is switched on, so the comparison
    // below shows only the growth.
    const CRect rcTurned = mono.box->GetBoundRect();
    mono.box->SetAutoGrow(TRUE);
    mono.box->FitHeightToText(&mono.dc);
    const CRect rcGrown = mono.box->GetBoundRect();
    EXPECT_EQ(rcGrown.Width(), rcTurned.Width());
    EXPECT_GT(rcGrown.Height(), rcTurned.Height());
    EXPECT_EQ(mono.box->GetRotateAngle(), 900);
    // Fitting again must find the box already large enough. A fit that measured the turned outline
    // instead of the box's own sides could keep on growing it.
    mono.box->FitHeightToText(&mono.dc);
    EXPECT_EQ(mono.box->GetBoundRect(), rcGrown);
}

TEST(FormText, TurnedBoxDrawsItsTextTurnedAndClippedToItsOutline)
{
    // Ink of a single line of capitals in a square box: wide when upright, tall when turned.
    auto inkExtent = [](int nAngle) {
        // The box is square, so a quarter turn leaves its outline in place and only the text
        // decides whether the ink is wide or tall.
        EditBoxPtr box = NewEditBox(CRect(40, 40, 160, 160));
        // The flat look, the missing bottom border and the white background keep the box's own
        // drawing from being counted as black text pixels.
        box->SetPropBool(P_ID_FLAT, TRUE);
        box->SetPropBool(P_ID_EXT_BOTTOMBORDER, FALSE);
        box->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
        box->SetPropInt(P_ID_TEXT_HORZ, 1);
        box->SetPropColor(P_ID_BK_COLOR, RGB(255, 255, 255));
        box->SetValueText(u"HHHHHHHH");
        if (nAngle)
            box->Rotate(nAngle);
        CImageDC dc(200, 200);
        box->OnDraw(&dc);
        // The rectangle starts inside out, so the first black pixel sets all four sides, and a
        // drawing without ink stays empty for the asserts below. Right and bottom are one past the
        // last pixel: a single pixel at (50, 60) gives (50, 60, 51, 61).
        CRect rcInk(200, 200, 0, 0);
        // Only pure black counts, so the grey edge pixels of smoothed letters are left out.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (PixelAt(dc, x, y) == 0) {
                    rcInk.left = std::min(rcInk.left, x);
                    rcInk.top = std::min(rcInk.top, y);
                    rcInk.right = std::max(rcInk.right, x + 1);
                    rcInk.bottom = std::max(rcInk.bottom, y + 1);
                }
        return rcInk;
    };
    const CRect rcUpright = inkExtent(0);
    const CRect rcTurned = inkExtent(900);
    ASSERT_FALSE(rcUpright.IsRectEmpty());
    ASSERT_FALSE(rcTurned.IsRectEmpty());
    EXPECT_GT(rcUpright.Width(), rcUpright.Height());
    EXPECT_GT(rcTurned.Height(), rcTurned.Width());
    // Nothing outside the box.
    EXPECT_TRUE(CRect(40, 40, 160, 160).PtInRect(rcTurned.TopLeft()));
    // PtInRect leaves out the right and bottom edges, and the ink's corner is already one past its
    // last pixel. The limit of 161 therefore accepts a corner at 160, which is ink up to pixel
    // 159.
    EXPECT_TRUE(CRect(40, 40, 161, 161).PtInRect(rcTurned.BottomRight()));
}
