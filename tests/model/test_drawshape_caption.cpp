/*
 * Checks how a caption becomes drawn lines: GetDrawText fills in the page's values and applies the
 * blank-line options, then DrawCaptionText breaks, aligns, turns and clips the text. The tests
 * draw into a CImageDC and look at the shape's record of drawn lines, at pixels, or at calls noted
 * by an override. Text is measured between PrepareDrawDC and RestoreDrawDC, while the shape's font
 * is in the device, so expected positions follow from that font and not from fixed numbers.
 */
#include "coll.h"
#include "dc.h"
#include "drawshape_fakes.h"
#include "geom/fogeom.h"
#include "property/fostdprops.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>
#include <memory>

namespace {

using Caption = DrawShapeTest;

// An unknown name gives nothing, and an inserted value is not scanned again, so [nest] shows [a].
// A caption that begins with an empty pair, or has a stray ] before its first bracket, is left
// alone. After a replaced token an empty pair is kept and later tokens still count: [a] [] [a]
// gives x [] x.
TEST_F(Caption, SubstitutionTable)
{
    struct Case {
        const char16_t* caption;
        const char16_t* shown;
    } cases[] = {
        {u"Total: [Amount] EUR", u"Total: 12.50 EUR"},
        {u"[a][a]", u"xx"},
        {u"a]b[c]", u"a]b[c]"},
        {u"[]x[a]", u"[]x[a]"},
        {u"[a][]", u"x[]"},
        {u"[a] [] [a]", u"x [] x"},
        {u"[a", u"[a"},
        {u"[a][b", u"x[b"},
        {u"[unknown]!", u"!"},
        {u"[loop] and [loop]", u"[loop] and [loop]"},
        {u"[nest]", u"[a]"},
        {u"no tokens", u"no tokens"},
    };
    // Declared outside the loop, so it outlives the shapes that point to it.
    FakePage page;
    page.m_values[u"Amount"] = u"12.50";
    page.m_values[u"a"] = u"x";
    // A value that holds its own token would be replaced without end if the result were scanned
    // again.
    page.m_values[u"loop"] = u"[loop]";
    page.m_values[u"nest"] = u"[a]";
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.caption).ToUtf8());
        CFODrawShape shape;
        shape.SetModel(&page);
        shape.SetCaption(c.caption);
        // Drops earlier lookups, so the check below sees those of this one GetDrawText call.
        page.m_asked.clear();
        EXPECT_EQ(shape.GetDrawText(), CString(c.shown));
        // Each name is asked once, however often it occurs.
        for (std::size_t i = 0; i < page.m_asked.size(); ++i)
            for (std::size_t j = i + 1; j < page.m_asked.size(); ++j)
                EXPECT_NE(page.m_asked[i], page.m_asked[j]);
    }
}

// The caption is set once while the page changes around it. The text has to follow the page's
// state at each call, so a result kept from an earlier call would fail.
TEST_F(Caption, NoSubstitutionWithoutPageOrWhileSwitchedOff)
{
    FakePage page;
    page.m_values[u"Amount"] = u"12.50";
    CFODrawShape shape;
    shape.SetCaption(u"Total: [Amount] EUR");
    EXPECT_EQ(shape.GetDrawText(), CString(u"Total: [Amount] EUR"));
    shape.SetModel(&page);
    page.m_nSubstitution = 0;
    EXPECT_EQ(shape.GetDrawText(), CString(u"Total: [Amount] EUR"));
    page.m_nSubstitution = 1;
    EXPECT_EQ(shape.GetDrawText(), CString(u"Total: 12.50 EUR"));
}

// 9186 drops empty lines and lines of spaces, but keeps a line with a tab and a last line of
// spaces. 9187 trims the spaces around each line and drops an empty first line, yet keeps an empty
// one in the middle. A lone line feed comes out as carriage return and line feed.
TEST_F(Caption, BlankLinesAndTrimming)
{
    struct Case {
        int nOption;  // 9186 or 9187
        const char16_t* caption;
        const char16_t* shown;
    } cases[] = {
        {9186, u"A\r\n \r\nB", u"A\r\nB"},
        {9186, u"A\r\n\t\r\nB", u"A\r\n\t\r\nB"},
        {9186, u"A\r\n ", u"A\r\n "},
        {9186, u"\r\n\r\nA", u"A"},
        {9187, u"\r\n  A \r\nB  ", u"A\r\nB"},
        {9187, u"A\r\n\r\nB", u"A\r\n\r\nB"},
        {9187, u" A\n", u"A\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.caption).ToUtf8());
        CFODrawShape shape;
        shape.SetCaption(c.caption);
        ASSERT_TRUE(shape.AddUserPropBool(c.nOption, TRUE, CString()));
        EXPECT_EQ(shape.GetDrawText(), CString(c.shown));
    }
}

// Names come in text order with repeats kept, unlike the lookups of GetDrawText. The empty pair
// and the unclosed [c add nothing.
TEST_F(Caption, FieldNamesOfTheCaption)
{
    CFODrawShape shape;
    shape.SetCaption(u"[a] [] [b][a] [c");
    CStringArray names;
    shape.GetCaptionFieldNames(names);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], CString(u"a"));
    EXPECT_EQ(names[1], CString(u"b"));
    EXPECT_EQ(names[2], CString(u"a"));
}

// Counts the bullets the caption asks for.
class BulletShape : public CFODrawShape {
public:
    void DrawBullet(CDC*, const CRect&, int, const CString&) override { ++m_nBullets; }
    int m_nBullets = 0;
};

std::unique_ptr<BulletShape> NewBulletShape(const CRect& rc, const CString& strCaption)
{
    auto p = std::make_unique<BulletShape>();
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    p->CreateFromPoints(points, strCaption);
    p->SetWithLabel(1);
    return p;
}

// Calls DrawCaptionText directly, past the conditions that DrawLabel applies. The font has to be
// in the device for breaks and positions to be right, hence the calls around it. The colour is
// black, which DarkPixelsOutside relies on.
void DrawCaption(CFODrawShape& shape, CDC& dc, const CRect& rc, BOOL bOutline = TRUE)
{
    shape.PrepareDrawDC(&dc);
    const COLORREF cr = 0;
    const BOOL bDraw = TRUE;
    shape.DrawCaptionText(&dc, shape.GetDrawText(), rc, shape.GetDrawTextFormat(), &cr, &bOutline, &bDraw);
    shape.RestoreDrawDC(&dc);
}

// The empty line takes the height of a blank and asks for a bullet like the other two.
TEST_F(Caption, EmptyLinesAdvanceByABlankLine)
{
    CImageDC dc(400, 400);
    auto pShape = NewBulletShape(CRect(0, 0, 300, 200), u"A\r\n\r\nB");
    DrawCaption(*pShape, dc, pShape->GetBoundRect());
    const auto& ys = pShape->GetDrawnLineY();
    const auto& texts = pShape->GetDrawnLineText();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], CString());
    pShape->PrepareDrawDC(&dc);
    const int h = dc.GetTextExtent(CString(u" ")).cy;
    pShape->RestoreDrawDC(&dc);
    // Positions are recorded as DWORD; the casts make the differences signed.
    EXPECT_EQ(static_cast<int>(ys[1]) - static_cast<int>(ys[0]), h);
    EXPECT_EQ(static_cast<int>(ys[2]) - static_cast<int>(ys[1]), h);
    EXPECT_EQ(pShape->m_nBullets, 3);
}

// An empty caption clears the record of drawn lines but leaves the text rectangle of the last
// drawing in place.
TEST_F(Caption, EmptyCaptionDrawsNothingAndKeepsTheTextRectangle)
{
    CImageDC dc(400, 400);
    auto pShape = NewBulletShape(CRect(0, 0, 300, 200), u"Text");
    DrawCaption(*pShape, dc, pShape->GetBoundRect());
    const CRect rcBefore = pShape->GetLabelTextRect();
    ASSERT_FALSE(rcBefore.IsRectEmpty());
    pShape->SetCaption(CString());
    DrawCaption(*pShape, dc, pShape->GetBoundRect());
    EXPECT_TRUE(pShape->GetDrawnLineText().empty());
    EXPECT_EQ(pShape->GetLabelTextRect(), rcBefore);
}

// The box is taken in by 1 and then by the character margins on each side: with a left margin of
// 4, the text rectangle would begin at 10 + 1 + 4 = 15.
TEST_F(Caption, UnknownVerticalAlignmentTakesTheWholeTextBox)
{
    CImageDC dc(400, 400);
    auto pShape = NewBulletShape(CRect(10, 10, 210, 110), u"Text");
    ASSERT_TRUE(pShape->SetPropInt(P_ID_TEXT_VERT, 5));
    const CRect rc(10, 10, 210, 110);
    DrawCaption(*pShape, dc, rc, FALSE);
    CRect margins;
    pShape->PrepareDrawDC(&dc);
    pShape->GetCharSize(margins, &dc);
    pShape->RestoreDrawDC(&dc);
    const CRect expected(10 + 1 + margins.left, 10 + 1 + margins.top, 210 - 1 - margins.right, 110 - 1 - margins.bottom);
    EXPECT_EQ(pShape->GetLabelTextRect(), expected);
    // The text is put at the top.
    ASSERT_EQ(pShape->GetDrawnLineY().size(), 1u);
    EXPECT_EQ(static_cast<int>(pShape->GetDrawnLineY()[0]), expected.top);
}

// The box is 60 wide in both drawings, so the bounded text box setting alone decides whether the
// text wraps.
TEST_F(Caption, OrdinaryShapesBreakOnlyAtLineBreaks)
{
    CImageDC dc(400, 400);
    auto pShape = NewBulletShape(CRect(0, 0, 60, 200), u"alpha beta gamma delta");
    DrawCaption(*pShape, dc, pShape->GetBoundRect());
    EXPECT_EQ(pShape->GetDrawnLineText().size(), 1u);
    pShape->SetBoundedTextBox(1);
    DrawCaption(*pShape, dc, pShape->GetBoundRect());
    EXPECT_GT(pShape->GetDrawnLineText().size(), 1u);
}

// RotateAround takes tenths of a degree, so 300 is a turn by 30 degrees. The start of the line is
// compared by its angle and distance from the centre.
TEST_F(Caption, TurnedShapesTurnTheLineOriginsAndDrawNoBullets)
{
    CImageDC dc(2000, 2000);
    auto pShape = NewBulletShape(CRect(0, 0, 1000, 500), u"Turned");
    // The origin at the top-left corner of the text box lies far from the centre.
    ASSERT_TRUE(pShape->SetPropInt(P_ID_TEXT_HORZ, 0));
    ASSERT_TRUE(pShape->SetPropInt(P_ID_TEXT_VERT, 0));
    DrawCaption(*pShape, dc, pShape->GetBoundRect());
    ASSERT_EQ(pShape->GetDrawnLineX().size(), 1u);
    const CPoint before(static_cast<int>(pShape->GetDrawnLineX()[0]), static_cast<int>(pShape->GetDrawnLineY()[0]));
    EXPECT_EQ(pShape->m_nBullets, 1);
    const CRect rcBefore = pShape->GetBoundRect();
    // The bounds change with the turn, so the turned box gets a centre of its own, c2.
    const CPoint c((rcBefore.left + rcBefore.right) / 2, (rcBefore.top + rcBefore.bottom) / 2);

    pShape->RotateAround(300, c.x, c.y);
    ASSERT_EQ(pShape->GetRotateAngle(), 300);
    pShape->m_nBullets = 0;
    const CRect rc = pShape->GetBoundRect();
    const CPoint c2((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    DrawCaption(*pShape, dc, rc);
    ASSERT_EQ(pShape->GetDrawnLineX().size(), 1u);
    const CPoint after(static_cast<int>(pShape->GetDrawnLineX()[0]), static_cast<int>(pShape->GetDrawnLineY()[0]));
    EXPECT_EQ(pShape->m_nBullets, 0);
    // The origin lies turned by 30 degrees clockwise about the centre, at the same distance.
    const double a0 = std::atan2(before.y - c.y, before.x - c.x);
    // The y axis points down, so a growing angle is a clockwise turn. The start lies near the
    // top-left corner, at about -153 degrees, and goes to about -123, clear of the jump at 180.
    const double a1 = std::atan2(after.y - c2.y, after.x - c2.x);
    // The tolerances take up the rounding of positions to whole units.
    EXPECT_NEAR((a1 - a0) * 180.0 / M_PI, 30.0, 0.5);
    EXPECT_NEAR(std::hypot(after.x - c2.x, after.y - c2.y), std::hypot(before.x - c.x, before.y - c.y), 3.0);
}

// The flag stays on for both drawings, so the pen makes the difference: with an outline no line is
// recorded, with a null pen one is.
TEST_F(Caption, RenderingToABitmapSkipsCaptionsOfOutlinedShapes)
{
    CImageDC dc(400, 400);
    auto pShape = NewBulletShape(CRect(0, 0, 300, 200), u"Label");
    FOGetGlobalResources().m_bRenderToBitmap = TRUE;
    const BOOL bOutline = TRUE;
    pShape->DrawLabel(&dc, pShape->GetBoundRect(), &bOutline);
    EXPECT_TRUE(pShape->GetDrawnLineText().empty());
    pShape->SetNullPen(TRUE);
    pShape->DrawLabel(&dc, pShape->GetBoundRect(), &bOutline);
    EXPECT_EQ(pShape->GetDrawnLineText().size(), 1u);
}

// Dark pixels of the image outside the rectangle.
int DarkPixelsOutside(CImageDC& dc, const CRect& rc)
{
    // The loops expect an image of 200 by 100, as the clipping test creates. A red value below 128
    // counts as dark.
    int n = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (!rc.PtInRect(CPoint(x, y)) && GetRValue(dc.GetPixel(x, y)) < 128)
                ++n;
    return n;
}

// The drawing without a clip comes first: if the text did not run out of the outline there, the
// zero for the clipped one would prove nothing.
TEST_F(Caption, ClippedCaptionsStayInsideTheOutline)
{
    auto pShape = NewBulletShape(CRect(60, 30, 120, 60), u"WWWWWWWWWWWWWWWW");
    ASSERT_TRUE(pShape->SetPropFloat(P_ID_FONT_POINTSIZE, 14.0f));
    // PtInRect leaves out the right and bottom edges, so 121 and 61 take in the outline's pixels
    // at 120 and 60.
    const CRect rcInside(60, 30, 121, 61);
    CImageDC open(200, 100);
    DrawCaption(*pShape, open, pShape->GetBoundRect());
    EXPECT_GT(DarkPixelsOutside(open, rcInside), 0);
    pShape->SetClipCaption(1);
    CImageDC clipped(200, 100);
    DrawCaption(*pShape, clipped, pShape->GetBoundRect());
    EXPECT_EQ(DarkPixelsOutside(clipped, rcInside), 0);
    // The clip ends with the caption.
    CRect rcClip;
    // A clip left in place would cut whatever is drawn next in this device.
    clipped.GetClipBox(&rcClip);
    EXPECT_EQ(rcClip, CRect(0, 0, 200, 100));
}

// A word wider than its line is cut into the widest pieces that fit, in the order of the word:
// each cut line fits where one more character would not, whatever the width of the line.
TEST_F(Caption, ALongUnbrokenWordIsCutIntoTheWidestPiecesThatFit)
{
    // Eight characters of differing width, repeated 5000 times to reach 40000, so no fixed number
    // of characters gives the right cut.
    CString strWord;
    while (strWord.GetLength() < 40000)
        strWord += u"Wil1mAx.";
    struct Case {
        const char* pszName;
        CString strCaption;
        BOOL bBounded;  // a label shape wraps at its box, an ordinary one at its widened box
        bool bWhole;    // every line is drawn: the word is all there, joined
    } cases[] = {
        {"ordinary shape, one word", strWord, FALSE, true},
        {"ordinary shape, words around it", u"head " + strWord + u" tail", FALSE, true},
        {"label shape, one word", strWord, TRUE, false},
        {"label shape, words around it", u"head " + strWord.Left(3000) + u" tail", TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CImageDC dc(400, 400);
        auto pShape = NewBulletShape(CRect(0, 0, 390, 300), u"");
        ASSERT_TRUE(pShape->SetPropFloat(P_ID_FONT_POINTSIZE, 72.0f));
        pShape->SetBoundedTextBox(c.bBounded);
        pShape->SetCaption(c.strCaption);
        DrawCaption(*pShape, dc, pShape->GetBoundRect());
        const std::vector<CString> lines = pShape->GetDrawnLineText();
        ASSERT_GT(lines.size(), 2u);
        CString strJoined;
        for (const CString& l : lines)
            strJoined += l;
        // Joined without a separator, the lines have to give back the caption, blanks included. A
        // label shape may stop early, so its lines need only be the caption's beginning. On
        // failure the lengths are printed, not 40000 characters.
        if (c.bWhole)
            EXPECT_TRUE(strJoined == c.strCaption) << strJoined.GetLength() << " of " << c.strCaption.GetLength();
        else
            EXPECT_TRUE(c.strCaption.Left(strJoined.GetLength()) == strJoined);

        // The lines cut inside the word: the widest fits no wider than the narrowest that one
        // more character makes.
        pShape->PrepareDrawDC(&dc);
        // The line width need not be known: pieces that fit are no wider than it, and pieces with
        // one more character are wider. If one line held 380 while another was cut although 375
        // would have fitted, 380 < 375 fails.
        long nWidestFit = 0, nNarrowestOver = LONG_MAX;
        int nCut = 0;
        int at = 0;  // where the line starts in the caption
        // The last line is left out, as it ends with the drawn text and not at a cut.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const CString& l = lines[i];
            // Now at is the first character of the next line, the one that Mid(at, 1) adds to this
            // line below.
            at += l.GetLength();
            if (l.Find(u' ') >= 0 || c.strCaption[at] == u' ')
                continue;  // broken at a blank
            ++nCut;
            nWidestFit = std::max<long>(nWidestFit, dc.GetTextExtent(l).cx);
            nNarrowestOver = std::min<long>(nNarrowestOver, dc.GetTextExtent(l + c.strCaption.Mid(at, 1)).cx);
        }
        pShape->RestoreDrawDC(&dc);
        // With fewer than two cuts there would be no two lines to compare.
        EXPECT_GE(nCut, 2);
        EXPECT_LT(nWidestFit, nNarrowestOver);
        EXPECT_GT(nWidestFit, 0);
    }
}

// The text rectangle is there before anything is drawn. A hit needs a point inside it and the
// label shown: the point that hit misses once the label is hidden.
TEST_F(Caption, LabelAreaFollowsTheText)
{
    auto pShape = NewBulletShape(CRect(0, 0, 300, 200), u"Hit me");
    const CRect rcText = pShape->GetLabelTextRect();
    ASSERT_FALSE(rcText.IsRectEmpty());
    EXPECT_TRUE(pShape->HitTestLabel(rcText.CenterPoint()));
    EXPECT_FALSE(pShape->HitTestLabel(CPoint(rcText.left - 50, rcText.top - 50)));
    pShape->SetPropLabelShow(FALSE);
    EXPECT_FALSE(pShape->HitTestLabel(rcText.CenterPoint()));
}

}  // namespace

namespace {

// Records the rectangle, colour and outline flag of every caption text it is asked to draw.
class CaptionCallShape : public CFODrawShape {
public:
    void DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat, const COLORREF* pcrText,
                         const BOOL* pbOutline, const BOOL* pbDraw) override
    {
        // A null colour is noted as CLR_INVALID and a null outline flag as false. The call is then
        // passed on, so drawing goes on as in the base class.
        calls.push_back({rect, pcrText ? *pcrText : CLR_INVALID, pbOutline && *pbOutline});
        CFODrawShape::DrawCaptionText(pDC, strText, rect, nFormat, pcrText, pbOutline, pbDraw);
    }
    struct Call {
        CRect rect;
        COLORREF colour;
        bool bOutline;
    };
    std::vector<Call> calls;
};

// A shadow text needs P_ID_SHADOW on and P_ID_FLAT off. It has to be drawn first, or it would
// cover the text.
TEST_F(Caption, DropShadowTextIsDrawnFirstMovedByTheOffsetInItsColour)
{
    struct Case {
        const char* name;
        BOOL bShadow;
        BOOL bFlat;
        int nBrushType;
        COLORREF crShadow;  // CLR_INVALID: no shadow text
    } cases[] = {
        {"pattern colour for brush type 2", TRUE, FALSE, 2, RGB(1, 2, 3)},
        {"shadow colour otherwise", TRUE, FALSE, 1, RGB(4, 5, 6)},
        {"flat shapes have none", TRUE, TRUE, 2, CLR_INVALID},
        {"none without the shadow", FALSE, FALSE, 2, CLR_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageDC dc(400, 400);
        CaptionCallShape shape;
        FOPPointList points;
        for (const CPoint& pt : {CPoint(0, 0), CPoint(300, 0), CPoint(300, 200), CPoint(0, 200)})
            points.Add(pt);
        shape.CreateFromPoints(points, u"Hi");
        shape.SetWithLabel(1);
        shape.SetPropBool(P_ID_SHADOW, c.bShadow);
        shape.SetPropBool(P_ID_FLAT, c.bFlat);
        shape.SetPropInt(P_ID_SHADOW_BRUSHTYPE, c.nBrushType);
        shape.SetPropColor(P_ID_SHADOW_PATTERN_COLOR, RGB(1, 2, 3));
        shape.SetPropColor(P_ID_SHADOW_COLOR, RGB(4, 5, 6));
        shape.SetPropInt(P_ID_SHADOW_OFFSETX, 7);
        shape.SetPropInt(P_ID_SHADOW_OFFSETY, -3);
        shape.SetPropColor(P_ID_FONT_COLOR, RGB(9, 9, 9));
        // Leaves the calls made by DrawLabel below as the ones to be counted.
        shape.calls.clear();
        const BOOL bOutline = TRUE;
        // A reversed rectangle: the shadow's is normalised, the text's is passed on as given.
        shape.DrawLabel(&dc, CRect(300, 200, 0, 0), &bOutline);
        const bool bShadowText = c.crShadow != CLR_INVALID;
        ASSERT_EQ(shape.calls.size(), bShadowText ? 2u : 1u);
        if (bShadowText) {
            // (300, 200, 0, 0) normalised is (0, 0, 300, 200), and the offset (7, -3) moves it to
            // (7, -3, 307, 197).
            EXPECT_EQ(shape.calls[0].rect, CRect(7, -3, 307, 197));
            EXPECT_EQ(shape.calls[0].colour, c.crShadow);
            // The shadow text is drawn as having no outline, although DrawLabel was told there is
            // one.
            EXPECT_FALSE(shape.calls[0].bOutline);
        }
        EXPECT_EQ(shape.calls.back().rect, CRect(300, 200, 0, 0));
        EXPECT_EQ(shape.calls.back().colour, RGB(9, 9, 9));
        EXPECT_TRUE(shape.calls.back().bOutline);
    }
}

// On a device whose y axis points up, each line is mirrored about the middle of the box, except
// a single line laid out in the plain rectangle, which moves down by its height.
TEST_F(Caption, UpsideDownMappingsPlaceTheLinesForTheTurnedAxis)
{
    struct Case {
        const char16_t* caption;
        BOOL bMultiLine;
        BOOL bOutline;
        bool bMirrored;
    } cases[] = {
        {u"A\r\nB", TRUE, FALSE, true},
        {u"A\r\nB", TRUE, TRUE, true},
        {u"Alpha", FALSE, TRUE, true},
        {u"Alpha", FALSE, FALSE, false},
    };
    const CRect rc(0, 0, 300, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "multi-line " << c.bMultiLine << " outline " << c.bOutline);
        auto pShape = NewBulletShape(rc, c.caption);
        pShape->SetPropBool(P_ID_TEXT_MULTILINE, c.bMultiLine);
        // At the top: a centred line lands on the same place either way.
        pShape->SetPropInt(P_ID_TEXT_VERT, 0);
        CImageDC dc(400, 400);
        DrawCaption(*pShape, dc, rc, c.bOutline);
        // A copy, because the next drawing replaces the shape's record.
        const std::vector<DWORD> upright = pShape->GetDrawnLineY();
        pShape->PrepareDrawDC(&dc);
        const int h = dc.GetTextExtent(CString(u"A")).cy;
        pShape->RestoreDrawDC(&dc);

        CImageDC turned(400, 400);
        // The extents 1 and -1 turn the y axis upwards. With the origin at 300, y lands on row 300
        // - y, so the box from 0 to 200 fills rows 300 to 100, inside the image.
        turned.SetMapMode(MM_ANISOTROPIC);
        turned.SetWindowExt(1, 1);
        turned.SetViewportExt(1, -1);
        turned.SetViewportOrg(0, 300);
        DrawCaption(*pShape, turned, rc, c.bOutline);
        const std::vector<DWORD>& ys = pShape->GetDrawnLineY();
        ASSERT_EQ(ys.size(), upright.size());
        ASSERT_EQ(ys.size(), c.bMultiLine ? 2u : 1u);
        for (std::size_t i = 0; i < ys.size(); ++i) {
            const int y = static_cast<int>(upright[i]);
            // The box runs from 0 to 200, so mirroring about its middle takes y to 200 - y: a line
            // at 20 goes to 180. The line that is not mirrored goes to 20 + h.
            EXPECT_EQ(static_cast<int>(ys[i]), c.bMirrored ? 200 - y : y + h) << "line " << i;
        }
    }
}

// Alignment 1 adds the centre bit and 2 the right bit; 7, outside the named choices, is treated as
// centred. A single-line shape keeps the multi-line bit and adds 0x0080, horizontal scrolling, so
// long text scrolls instead of wrapping.
TEST_F(Caption, InPlaceEditorStyleFollowsAlignmentAndLineMode)
{
    constexpr DWORD kBase = 0x40000000u | 0x04000000u | 0x0004u | 0x0040u;  // child, clip siblings, multi-line, auto v-scroll
    struct Case {
        int nHorz;
        BOOL bMultiLine;
        DWORD dwStyle;
    } cases[] = {
        {0, TRUE, kBase},
        {1, TRUE, kBase | 0x0001u},
        {2, TRUE, kBase | 0x0002u},
        {7, TRUE, kBase | 0x0001u},
        {0, FALSE, kBase | 0x0080u},
        {2, FALSE, kBase | 0x0080u | 0x0002u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "horizontal " << c.nHorz << " multi-line " << c.bMultiLine);
        CFODrawShape shape;
        shape.SetPropInt(P_ID_TEXT_HORZ, c.nHorz);
        shape.SetPropBool(P_ID_TEXT_MULTILINE, c.bMultiLine);
        EXPECT_EQ(shape.GetEditCtrlStyle(), c.dwStyle);
    }
}

}  // namespace
