// The watermark and the gradient text drawn: alpha, stripes, gradients and mirroring.
#include "archive.h"
#include "archive_bytes.h"
#include "dc.h"
#include "file.h"
#include "property/fopropids.h"
#include "security/pxsecuritycolor.h"
#include "vdp/pxcaptchashape.h"
#include "vdp/pxmarkshapes.h"
#include "vdp/pxstyledtext.h"
#include "vdp/pxtextgradualshape.h"
#include "vdp/pxwatermaskshape.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A full block: its glyph covers most of the line, so probes inside it see the fill.
const char16_t* const kBlock = u"\u2588";

// Works for either text shape, since it touches only calls they share. It runs before a test's own
// changes because Create sets the caption to one block, which a test may then replace. The null
// pen keeps a frame out of the picture, so pixels that are not white come from the text itself.
template <class T>
void Style(T& shape, const CRect& rc, int nPixels)
{
    shape.Create(rc, kBlock);
    shape.SetPropString(P_ID_FONT_FACENAME, u"DejaVu Sans");
    shape.SetPropInt(P_ID_FONT_HEIGHT, nPixels);
    shape.SetPropColor(P_ID_FONT_COLOR, RGB(0, 0, 0));
    shape.SetPropBool(P_ID_NULL_PEN, TRUE);
}

// Draws the shape once on a fresh canvas and returns the pixels. Flush comes before the image is
// read so pending drawing is in it, and copy() detaches the result from the device context, which
// ends with this function. The default height of 400 leaves room for the mirrored box that reaches
// down to y 300.
QImage DrawVdpText(CFODrawShape& shape, int cx = 300, int cy = 400)
{
    CImageDC dc(cx, cy);
    shape.OnDraw(&dc);
    dc.Flush();
    return dc.GetImage()->copy();
}

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

// The comparison is exact, so even a faint antialiased edge pixel counts. A result of 0 therefore
// means that nothing at all was painted.
int CountNonWhite(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return n;
}

// The box is 200 high, so four bands take 50 rows each and the probes at 25, 75, 125 and 175 sit
// in the middle of them, clear of the blended band edges. The probes at x 3 and 197 lie inside the
// box but beside the glyph.
TEST(GradualText, DefaultStripesPaintFourBandsInsideTheGlyph)
{
    CPXTextGradualShape shape;
    Style(shape, CRect(0, 0, 200, 200), 150);
    shape.Style().m_setting.m_nFillMode = 1;
    const QImage img = DrawVdpText(shape);
    EXPECT_EQ(img.pixel(100, 25), Rgb(0, 123, 123));
    EXPECT_EQ(img.pixel(100, 75), Rgb(196, 0, 0));
    EXPECT_EQ(img.pixel(100, 125), Rgb(0, 0, 255));
    EXPECT_EQ(img.pixel(100, 175), Rgb(0, 0, 0));
    // The bands stay inside the glyph.
    EXPECT_EQ(img.pixel(3, 100), Rgb(255, 255, 255));
    EXPECT_EQ(img.pixel(197, 100), Rgb(255, 255, 255));
}

// With m_nDirection 0 the bands stand side by side, each 50 wide. The second covers x 50 to 100
// and the third 100 to 150, so the probes at 90 and 110 lie just either side of the border at 100.
TEST(GradualText, StripesRunAcrossForLayoutKindZero)
{
    CPXTextGradualShape shape;
    Style(shape, CRect(0, 0, 200, 200), 150);
    shape.Style().m_setting.m_nFillMode = 1;
    shape.Style().m_setting.m_nDirection = 0;
    const QImage img = DrawVdpText(shape);
    // The glyph is narrower than the box: its middle lies in the second and third quarters.
    EXPECT_EQ(img.pixel(90, 100), Rgb(196, 0, 0));
    EXPECT_EQ(img.pixel(110, 100), Rgb(0, 0, 255));
}

TEST(GradualText, OneStripeEntryPaintsNothingButTheOutline)
{
    CPXTextGradualShape shape;
    Style(shape, CRect(0, 0, 200, 200), 150);
    FOStyledText& style = shape.Style();
    style.m_setting.m_nFillMode = 1;
    // Shortens the default list to its head. RemoveTail only unlinks an entry and hands back its
    // pointer, so the entry has to be deleted here.
    while (style.m_setting.m_colorList.GetCount() > 1)
        delete style.m_setting.m_colorList.RemoveTail();
    EXPECT_EQ(CountNonWhite(DrawVdpText(shape)), 0);
    style.m_bOutline = TRUE;
    const QImage img = DrawVdpText(shape);
    EXPECT_GT(CountNonWhite(img), 0);
    // The centre staying white tells the outline from a fill: ink appears somewhere, but the
    // inside of the glyph is left open.
    EXPECT_EQ(img.pixel(100, 100), Rgb(255, 255, 255));
}

TEST(GradualText, GradientModeIsClampedAndStoredBack)
{
    CPXTextGradualShape shape;
    Style(shape, CRect(0, 0, 200, 200), 150);
    // Fill mode 2 is what a new shape starts with, so this test needs no mode of its own, unlike
    // the stripe tests, which switch to 1.
    EXPECT_EQ(shape.Style().m_setting.m_nFillMode, 2);
    // The mode is limited to 0 to 3 while drawing, and the limited value is written back to the
    // style. So 7 reads as 3 after the first draw and -2 as 0 after the second; reading before the
    // draw would still show the value that was set.
    shape.Style().m_setting.m_nGradientMode = 7;
    const QImage img = DrawVdpText(shape);
    EXPECT_EQ(shape.Style().m_setting.m_nGradientMode, 3);
    EXPECT_NE(img.pixel(100, 100), Rgb(255, 255, 255));
    EXPECT_EQ(img.pixel(3, 100), Rgb(255, 255, 255));
    shape.Style().m_setting.m_nGradientMode = -2;
    DrawVdpText(shape);
    EXPECT_EQ(shape.Style().m_setting.m_nGradientMode, 0);
}

TEST(GradualText, MirrorModesReflectAboutTheRectanglesCentreLines)
{
    struct Case {
        int nMode;
        int x, y;  // where the teal of world (100, 120) lands
    };
    // The box runs from y 100 to 300, so its centre line is y 200 and the teal of row 120 moves to
    // 2 * 200 - 120 = 280 in mode 2. Mode 1 reflects left to right and x 100 is already the centre
    // column, so that probe stays put. The box starts away from 0 so that a reflection which
    // ignored its top edge would land elsewhere.
    for (const Case& c : {Case{0, 100, 120}, Case{2, 100, 280}, Case{1, 100, 120}}) {
        CPXTextGradualShape shape;
        Style(shape, CRect(0, 100, 200, 300), 150);
        shape.Style().m_setting.m_nFillMode = 1;
        shape.Style().m_nMirrorMode = c.nMode;
        const QImage img = DrawVdpText(shape);
        EXPECT_EQ(img.pixel(c.x, c.y), Rgb(0, 123, 123)) << c.nMode;
        // 400 - y is the same reflection about 200, so this probes the band at the opposite end:
        // black at 280 when the teal is at 120, and black at 120 when the teal is at 280.
        EXPECT_EQ(img.pixel(c.x, 400 - c.y), Rgb(0, 0, 0)) << c.nMode;
    }
    // Left-right: the stripes across the glyph swap sides.
    CPXTextGradualShape shape;
    // Here the centre column is x 100, so 90 and 110 change places: the blue that stood at 110
    // without mirroring is now at 90, and the red has gone the other way.
    Style(shape, CRect(0, 0, 200, 200), 150);
    shape.Style().m_setting.m_nFillMode = 1;
    shape.Style().m_setting.m_nDirection = 0;
    shape.Style().m_nMirrorMode = 1;
    const QImage img = DrawVdpText(shape);
    EXPECT_EQ(img.pixel(90, 100), Rgb(0, 0, 255));
    EXPECT_EQ(img.pixel(110, 100), Rgb(196, 0, 0));
}

// Each value set here differs from what a new shape has, such as 4.0 against an outline width of
// 2.5, so a copy that merely built a default style would fail. The colour list is left alone and
// is checked by its count of five.
TEST(GradualText, ACopyKeepsTheStyle)
{
    CPXTextGradualShape shape;
    shape.Style().m_nMirrorMode = 2;
    shape.Style().m_bOutline = TRUE;
    shape.Style().m_fOutlineWidth = 4.0f;
    shape.Style().m_setting.m_nGradientMode = 1;
    std::unique_ptr<CFODrawShape> copy(shape.Copy());
    // The cast from the base pointer also proves that Copy made an object of the derived type; on
    // any other type it gives null and the test stops before using it.
    auto* p = dynamic_cast<CPXTextGradualShape*>(copy.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Style().m_nMirrorMode, 2);
    EXPECT_TRUE(p->Style().m_bOutline);
    EXPECT_FLOAT_EQ(p->Style().m_fOutlineWidth, 4.0f);
    EXPECT_EQ(p->Style().m_setting.m_nGradientMode, 1);
    EXPECT_EQ(p->Style().m_setting.m_colorList.GetCount(), 5);
}

// Runs the writer over a storing archive in memory and returns the bytes. The archive buffers its
// output, so it is closed, and its scope ended, before the file's bytes are taken; otherwise the
// tail of the record could be missing.
std::vector<BYTE> Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return file.GetBytes();
}

// The counterpart of Store. The archive is declared after the file it reads, so it is destroyed
// first, and the caller's bytes outlive both.
void Load(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

TEST(StyledTextRecord, FormatOneHasNoMirrorModeAndReadsUnmirrored)
{
    CPXSecuritySetting setting;
    setting.m_nFillMode = 1;
    const std::vector<BYTE> formatOne = Store([&](CArchive& ar) {
        // A format 1 record written by hand: the format number, the outline flag and the outline
        // width, followed directly by the setting. No mirror mode stands between width and
        // setting, and the reader has to go by the format number to know that.
        ar << LONG(1) << LONG(1) << 3.0f;
        setting.Serialize(ar);
    });
    FOStyledText style(2, 0);
    Load(formatOne, [&](CArchive& ar) { style.Serialize(ar); });
    EXPECT_EQ(style.m_nMirrorMode, 0);
    EXPECT_TRUE(style.m_bOutline);
    EXPECT_FLOAT_EQ(style.m_fOutlineWidth, 3.0f);
    EXPECT_EQ(style.m_setting.m_nFillMode, 1);

    // Written back it is format 2 with the mode, and reads the same.
    style.m_nMirrorMode = 1;
    const std::vector<BYTE> formatTwo = Store([&](CArchive& ar) { style.Serialize(ar); });
    // Stops the test here if the record is short, because the iterator ranges below would
    // otherwise run past its end.
    ASSERT_GE(formatTwo.size(), 16u);
    EXPECT_EQ(std::vector<BYTE>(formatTwo.begin(), formatTwo.begin() + 4), (std::vector<BYTE>{2, 0, 0, 0}));
    // The format number, outline flag and width take four bytes each, so the mirror mode starts at
    // offset 12. Numbers are stored with the low byte first, hence 1, 0, 0, 0.
    EXPECT_EQ(std::vector<BYTE>(formatTwo.begin() + 12, formatTwo.begin() + 16), (std::vector<BYTE>{1, 0, 0, 0}));
    FOStyledText back(0, 0);
    Load(formatTwo, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_nMirrorMode, 1);
    // Storing the loaded style again must give the same bytes, which also covers the parts of the
    // setting that are not compared one by one.
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar); }), formatTwo);
}

TEST(WaterMask, AlphaUsesItsLowEightBits)
{
    struct Case {
        int nAlpha;
        int nGrey;  // black over white at that alpha; -1 for nothing drawn
    };
    // Black over white leaves 255 minus the alpha. 300 keeps only its low byte, 300 - 256 = 44,
    // which gives 211; 123 gives 132, and 255 gives full black. An alpha of 0 must leave the
    // canvas untouched.
    for (const Case& c : {Case{300, 211}, Case{0, -1}, Case{255, 0}, Case{123, 132}}) {
        CPXWaterMaskShape shape;
        Style(shape, CRect(0, 0, 200, 200), 150);
        shape.SetAlpha(c.nAlpha);
        const QImage img = DrawVdpText(shape);
        if (c.nGrey < 0) {
            EXPECT_EQ(CountNonWhite(img), 0) << c.nAlpha;
            continue;
        }
        const QRgb px = img.pixel(100, 100);
        // One step of tolerance allows for rounding in the blend. The three channels must still
        // agree exactly, so the result is a neutral grey.
        EXPECT_NEAR(qRed(px), c.nGrey, 1) << c.nAlpha;
        EXPECT_EQ(qRed(px), qGreen(px)) << c.nAlpha;
        EXPECT_EQ(qRed(px), qBlue(px)) << c.nAlpha;
        // This point is in the box but above the glyph, so the alpha applies to the text and does
        // not tint the whole rectangle.
        EXPECT_EQ(img.pixel(100, 5), Rgb(255, 255, 255)) << c.nAlpha;
    }
}

TEST(WaterMask, TurnedShapesTurnTheTextAboutTheCentre)
{
    // A wide, low row of blocks: turned a quarter it stands upright through the centre.
    CPXWaterMaskShape shape;
    Style(shape, CRect(0, 0, 300, 300), 40);
    shape.SetCaption(u"\u2588\u2588\u2588\u2588\u2588\u2588");
    shape.SetAlpha(255);
    const QImage flat = DrawVdpText(shape, 300, 300);
    EXPECT_EQ(flat.pixel(150, 150), Rgb(0, 0, 0));
    EXPECT_EQ(flat.pixel(90, 150), Rgb(0, 0, 0));
    EXPECT_EQ(flat.pixel(150, 90), Rgb(255, 255, 255));
    // The angle is in tenths of a degree, so 900 is the quarter turn. The probes at 60 left of the
    // centre and 60 above it swap colours. The row is symmetric about the centre, so this does not
    // tell one direction of turning from the other.
    shape.Rotate(900);
    ASSERT_NE(shape.GetRotateAngle(), 0);
    const QImage turned = DrawVdpText(shape, 300, 300);
    EXPECT_EQ(turned.pixel(150, 150), Rgb(0, 0, 0));
    EXPECT_EQ(turned.pixel(150, 90), Rgb(0, 0, 0));
    EXPECT_EQ(turned.pixel(90, 150), Rgb(255, 255, 255));
}

TEST(SecurityTextShapes, ConstructorsSwitchTheFillOffAndShowTheCaption)
{
    CPXWaterMaskShape water;
    CPXTextGradualShape gradual;
    // The two shapes have different types, so the casts give the list one common pointer type to
    // loop over.
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(&water), static_cast<CFODrawShape*>(&gradual)}) {
        EXPECT_EQ(p->GetBrushType(), 0);
        // Starts as the opposite of the expected answer, so the TRUE checked below can come only
        // from the property.
        BOOL bTransparent = FALSE;
        EXPECT_TRUE(p->GetPropBool(bTransparent, P_ID_TRANSPARENT));
        EXPECT_TRUE(bTransparent);
        EXPECT_TRUE(p->GetWithLabel());
        EXPECT_TRUE(p->HasFrameHandles());
    }
    EXPECT_EQ(water.GetCaptionText(), CString(u"Water Mask Text!"));
    EXPECT_EQ(gradual.GetCaptionText(), CString(u"Gradual Color Text!"));
    EXPECT_EQ(water.GetAlpha(), 123);
    EXPECT_TRUE(gradual.GetPropRotateProtect());
    EXPECT_FALSE(water.GetPropRotateProtect());
    EXPECT_EQ(gradual.Style().m_nMirrorMode, 0);
    EXPECT_FLOAT_EQ(gradual.Style().m_fOutlineWidth, 2.5f);
}

// ---- Marking shapes

// The recorded calls that start with the prefix.
std::vector<std::string> CallsOf(const CRecordingDC& dc, const char* pszPrefix)
{
    // The search is limited to position 0, so it matches only at the start of a call. Callers
    // include the opening bracket, as in "Arc(", to keep out longer names that begin alike. The
    // order of recording is kept, and the tests rely on it.
    std::vector<std::string> out;
    for (const CString& call : dc.GetCalls())
        if (call.ToUtf8().rfind(pszPrefix, 0) == 0)
            out.push_back(call.ToUtf8());
    return out;
}

struct SnapCase {
    int nTo;      // where the handle is dragged to
    int nSnapped; // where it lands
};

// The box handle snaps to a width dividing the box evenly, never left of it or past its middle.
TEST(VdpAutoBox, TheHandleSnapsToAnEvenBoxWidth)
{
    // Dragging to 30 gives 100 / 30 = 3.3, taken up to four boxes of 25; 40 gives 2.5, taken up to
    // three boxes of 33. Targets of 3, -20 and 80 all end at half the width, 50.
    const SnapCase kCases[] = {{30, 25}, {40, 33}, {50, 50}, {3, 50}, {-20, 50}, {80, 50}, {20, 20}};
    for (const SnapCase& c : kCases) {
        CPXAutoBoxShape box;
        box.Create(CRect(0, 0, 100, 40));
        // Snapping takes place only when the shape has a matrix, so one is made before the handle
        // is moved.
        box.GetOrCreateMatrix();
        ASSERT_EQ(box.GetBoxHandle(), CPoint(25, 40));
        // MoveAnchor takes a distance, not a position, so the starting x of 25 is taken off the
        // target. The 7 downwards has no effect: the handle stays on the bottom edge at y 40.
        EXPECT_TRUE(box.MoveAnchor(c.nTo - 25, 7));
        EXPECT_EQ(box.GetBoxHandle(), CPoint(c.nSnapped, 40)) << c.nTo;
    }
}

TEST(VdpAutoBox, WithoutAMatrixTheHandleMovesPlainly)
{
    CPXAutoBoxShape box;
    box.Create(CRect(0, 0, 100, 40));
    box.SetMatrix(nullptr);
    // 25 - 22 = 3. With a matrix the same target would have gone to 50; here the handle stays
    // exactly where it was dragged.
    box.MoveAnchor(-22, 5);
    EXPECT_EQ(box.GetBoxHandle(), CPoint(3, 40));
    // Within 4 of the left edge: one divider at the handle, one box.
    CRecordingDC dc(120, 60);
    box.OnDrawFlat(&dc);
    EXPECT_EQ(CallsOf(dc, "LineTo("), std::vector<std::string>{"LineTo(3,0)"});
}

TEST(VdpAutoBox, DividersRunEveryBoxWidthAndTrackingLeavesTheShape)
{
    CPXAutoBoxShape box;
    box.Create(CRect(0, 0, 100, 40));
    CRecordingDC dc(120, 60);
    box.OnDrawFlat(&dc);
    // The dividers stop at 75, since the next one, at 100, would fall on the right edge of the box
    // itself.
    EXPECT_EQ(CallsOf(dc, "LineTo("), (std::vector<std::string>{"LineTo(25,0)", "LineTo(50,0)", "LineTo(75,0)"}));
    // Tracking reports success, but the handle must still be at 25 afterwards; only MoveAnchor
    // changes it.
    EXPECT_TRUE(box.TrackAnchor(8, 3));
    EXPECT_EQ(box.GetBoxHandle(), CPoint(25, 40));
    // A read copy has the handle of the record.
    std::unique_ptr<CFODrawShape, void (*)(CFODrawShape*)> copy(box.Copy(), [](CFODrawShape* p) { p->Release(); });
    // The deleter gives back a reference with Release, so one is taken here first to balance it.
    copy->AddRef();
    EXPECT_EQ(static_cast<CPXAutoBoxShape*>(copy.get())->GetBoxHandle(), CPoint(25, 40));
}

// "1" then zeros: the first top mark is a chord, the other 31 arcs, clockwise from the top-left.
TEST(VdpEdgeNotch, MarksRunClockwiseAndOnlyOnesAreClosed)
{
    // Draws the notches for one rectangle and replaces both lists, so nothing is left over from an
    // earlier call. The value has a single character, and the marks beyond it are drawn as if it
    // were zero.
    auto draw = [](const CRect& rc, std::vector<std::string>& chords, std::vector<std::string>& arcs) {
        CPXYouZhenControl notch;
        notch.Create(rc);
        notch.SetValueText(u"1");
        CRecordingDC dc(400, 200);
        notch.OnDrawFlat(&dc);
        chords = CallsOf(dc, "Chord(");
        arcs = CallsOf(dc, "Arc(");
    };
    std::vector<std::string> chords, arcs;
    draw(CRect(0, 0, 160, 160), chords, arcs);
    EXPECT_EQ(chords, std::vector<std::string>{"Chord(5,-9,23,9,5,0,23,0)"});
    ASSERT_EQ(arcs.size(), 31u);
    // There are eight marks to a side. The chord took the first place on top, so arcs 0 to 6
    // finish the top, 7 opens the right side, 15 opens the bottom at its right end, and 30 is the
    // last mark, topmost on the left.
    EXPECT_EQ(arcs[0], "Arc(23,-9,42,9,23,0,42,0)");
    EXPECT_EQ(arcs[7], "Arc(151,5,169,23,160,5,160,23)");
    EXPECT_EQ(arcs[15], "Arc(137,151,155,169,155,160,137,160)");
    EXPECT_EQ(arcs[30], "Arc(-9,5,9,24,0,24,0,5)");
    // A wide rectangle uses the square at its left.
    std::vector<std::string> wideChords, wideArcs;
    draw(CRect(0, 0, 320, 160), wideChords, wideArcs);
    EXPECT_EQ(wideChords, chords);
    EXPECT_EQ(wideArcs, arcs);
}

// Returns the fill only if there was exactly one. A block painted twice gives "(none)" just as an
// unpainted one does, so both fail the comparison.
std::string FillOf(CPXColorBlockShape& block)
{
    CRecordingDC dc(100, 60);
    block.FillColorBlock(&dc);
    const auto fills = CallsOf(dc, "FillSolidRect(");
    return fills.size() == 1 ? fills[0] : std::string("(none)");
}

// Builds the text the recording gives for a fill. The colour is the raw COLORREF in hex, with red
// in the low byte, so RGB(196, 0, 0) reads 0000C4. The color field of recorded text has red first
// instead, where the same colour reads C40000.
std::string Fill(const char* pszRect, COLORREF cr)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, "FillSolidRect(%s,%06X)", pszRect, unsigned(cr));
    return sz;
}

TEST(VdpColorBlock, TheFirstMatchingRuleGivesTheColour)
{
    // A value has to match a tag as a whole and in the same case. "xl", "XXXL" and the empty value
    // match none and take the default colour, RGB(255, 0, 0).
    const std::pair<const char16_t*, COLORREF> kCases[] = {
        {u"S", RGB(196, 0, 0)},      {u"M", RGB(0, 0, 0)},       {u"L", RGB(196, 0, 0)},
        {u"XL", RGB(0, 123, 123)},   {u"XXL", RGB(0, 0, 255)},   {u"xl", RGB(255, 0, 0)},
        {u"", RGB(255, 0, 0)},       {u"XXXL", RGB(255, 0, 0)},
    };
    for (const auto& [value, cr] : kCases) {
        CPXColorBlockShape block;
        block.Create(CRect(10, 10, 60, 40));
        block.SetValueText(value);
        // With a pen the fill keeps 2 units clear of each side, so 10,10,60,40 becomes
        // 12,12,58,38.
        EXPECT_EQ(FillOf(block), Fill("12,12,58,38", cr)) << CString(value).ToUtf8();
    }
    // With the null pen the block fills the box.
    CPXColorBlockShape block;
    block.Create(CRect(10, 10, 60, 40));
    block.SetPropBool(P_ID_NULL_PEN, TRUE);
    block.SetValueText(u"XL");
    EXPECT_EQ(FillOf(block), Fill("10,10,60,40", RGB(0, 123, 123)));
}

TEST(VdpColorBlock, MalformedRulesAreSkippedAndRulesSurviveTheFile)
{
    CPXColorBlockShape block;
    block.Create(CRect(0, 0, 40, 20));
    CStringArray rules;
    // The first rule lacks the arrow, the second has two numbers, the third has a letter for a
    // number and the fourth is empty. Only D is accepted, and its 260 keeps the low byte, 260 -
    // 256 = 4.
    for (const char16_t* p : {u"#A#RGB(1,2,3)", u"#B#->RGB(1,2)", u"#C#->RGB(4, 5,x)", u"", u"#D#->RGB(260,5,6)"})
        rules.Add(CString(p));
    block.SetRules(rules);
    ASSERT_EQ(block.m_rules.m_arTags.GetSize(), 1);
    EXPECT_EQ(block.m_rules.m_arTags[0], CString(u"D"));
    EXPECT_EQ(block.m_rules.m_arColors[0], RGB(4, 5, 6));
    block.m_crDefault = RGB(1, 1, 1);

    const std::string path = (std::filesystem::temp_directory_path() / "vdp_color_block.bin").string();
    ASSERT_TRUE(block.SaveToFile(CString::FromUtf8(path.c_str())));
    CPXColorBlockShape back;
    ASSERT_TRUE(back.LoadFromFile(CString::FromUtf8(path.c_str())));
    std::filesystem::remove(path);
    // All five rule texts come back from the file, the malformed ones included, while the parsed
    // tags and colours again hold D alone.
    EXPECT_EQ(back.m_rules.m_arRules.GetSize(), 5);
    ASSERT_EQ(back.m_rules.m_arTags.GetSize(), 1);
    EXPECT_EQ(back.m_rules.m_arColors[0], RGB(4, 5, 6));
    EXPECT_EQ(back.m_crDefault, RGB(1, 1, 1));
}

// Whatever the value, a blue 0 as high as the box.
TEST(VdpColorStroke, DrawsABlueZero)
{
    CPXColorStrokeShape stroke;
    stroke.Create(CRect(0, 0, 60, 60));
    stroke.SetPropString(P_ID_FONT_FACENAME, u"DejaVu Sans");
    stroke.SetValueText(u"XL");
    CImageDC dc(60, 60);
    dc.FillSolidRect(0, 0, 60, 60, RGB(255, 255, 255));
    stroke.DrawStrokeText(&dc);
    // The top starts at the canvas height and the bottom at 0, so if nothing is drawn the
    // difference is -60 and the height check fails.
    int nBlue = 0, nOther = 0, nTop = 60, nBottom = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const COLORREF cr = dc.GetPixel(x, y);
            if (cr == RGB(255, 255, 255))
                continue;
            // Blue blended into white at the glyph's edge keeps a high blue value while its red
            // rises, so such pixels fall in neither count. A low blue value would mean ink of
            // another colour.
            if (GetBValue(cr) > 200 && GetRValue(cr) < 60)
                ++nBlue;
            else if (GetBValue(cr) < 150)
                ++nOther;
            nTop = std::min(nTop, y);
            nBottom = std::max(nBottom, y);
        }
    EXPECT_GT(nBlue, 50);
    EXPECT_EQ(nOther, 0);
    EXPECT_GT(nBottom - nTop, 30);
}

// ---- Captcha

// A captcha over a 90 x 90 box with a fixed generator and the text.
struct Captcha {
    // The fixed seed makes each test's shuffles and tables repeatable from run to run. The
    // generator belongs to the shape and is not seeded again by Draw.
    explicit Captcha(const char16_t* pszText, std::uint64_t nSeed = 7)
    {
        shape.Create(CRect(0, 0, 90, 90));
        shape.SetPropString(P_ID_FONT_FACENAME, u"DejaVu Sans");
        shape.SetValueText(pszText);
        shape.GetRandomSource().Seed(nSeed);
    }
    std::vector<std::string> Draw(const char* pszPrefix = "ExtTextOut(")
    {
        // Each draw gets its own recorder, so calls do not pile up, while the shape keeps its
        // tables and limited settings from one draw to the next.
        CRecordingDC dc(100, 100);
        // Switched on before drawing because Field looks for the key=value text in the recorded
        // calls.
        dc.SetLogTextState(TRUE);
        shape.DrawCaptcha(&dc);
        return CallsOf(dc, pszPrefix);
    }
    CPXTextCaptchaShape shape;
};

// The characters drawn, in cell order.
std::string DrawnChars(const std::vector<std::string>& calls)
{
    // Takes the one byte after the first quote of each call, which suits plain ASCII text drawn
    // one character at a time.
    std::string out;
    for (const std::string& call : calls)
        out += call[call.find('"') + 1];
    return out;
}

// What follows "key=" in a recorded call.
std::string Field(const std::string& call, const char* pszKey)
{
    // The leading space keeps a key from matching the end of a longer one, and the 2 added below
    // skips that space and the equals sign. The key must be present in the call. For the last
    // field no space follows, and the substring simply runs to the end.
    const std::size_t at = call.find(std::string(" ") + pszKey + "=");
    const std::size_t from = at + std::strlen(pszKey) + 2;
    return call.substr(from, call.find(' ', from) - from);
}

TEST(VdpCaptcha, TheGridHasRoundedUpColumnsAndOneCharacterPerCell)
{
    struct Case {
        int nChars, nRows;
        const char16_t* pszText;
        std::vector<std::string> lines;
        std::string drawn;
    };
    // Columns are characters divided by rows, rounded up: 9 / 3 = 3 columns of 30, and 10 / 3
    // becomes 4 columns of 90 / 4 = 22. Only inner lines are drawn, so a single cell has none, and
    // an empty text still gets its grid.
    const Case kCases[] = {
        {9, 3, u"ABCDEFGHI", {"LineTo(30,90)", "LineTo(60,90)", "LineTo(90,30)", "LineTo(90,60)"}, "ABCDEFGHI"},
        // 4 columns of 22: the last two of 12 cells stay empty.
        {10, 3, u"ABCDEFGHIJ", {"LineTo(22,90)", "LineTo(44,90)", "LineTo(66,90)", "LineTo(90,30)", "LineTo(90,60)"},
         "ABCDEFGHIJ"},
        // Characters past the cells are not drawn.
        {4, 2, u"ABCDEFG", {"LineTo(45,90)", "LineTo(90,45)"}, "ABCD"},
        // Rows and characters below 1 count as 1.
        {0, -2, u"XY", {}, "X"},
        {9, 3, u"", {"LineTo(30,90)", "LineTo(60,90)", "LineTo(90,30)", "LineTo(90,60)"}, ""},
    };
    for (const Case& c : kCases) {
        Captcha captcha(c.pszText);
        captcha.shape.m_nChars = c.nChars;
        captcha.shape.m_nRows = c.nRows;
        EXPECT_EQ(captcha.Draw("LineTo("), c.lines) << c.nChars;
        EXPECT_EQ(captcha.Draw("Rectangle("), std::vector<std::string>{"Rectangle(0,0,90,90)"});
        EXPECT_EQ(DrawnChars(captcha.Draw()), c.drawn) << c.nChars;
        // Drawing writes the limited values back, so 0 characters and -2 rows are at least 1 in
        // the shape afterwards.
        EXPECT_GE(captcha.shape.m_nRows, 1);
        EXPECT_GE(captcha.shape.m_nChars, 1);
    }
}

// In turn: character i takes entry i of each list, cyclically; the shape's size stays its own.
TEST(VdpCaptcha, ListsTakenInTurnLeaveTheFontSizeAlone)
{
    Captcha captcha(u"ABCDEFGHI");
    // With these switches off, the lists are followed in order instead of picked from at random,
    // which makes every field below predictable.
    captcha.shape.m_bRandomColor = captcha.shape.m_bRandomSize = captcha.shape.m_bRandomAngle = 0;
    captcha.shape.SetPropFloat(P_ID_FONT_POINTSIZE, 10.0f);
    captcha.shape.SetAngles(u"0,45,-30");
    captcha.shape.SetSizes(u"12,18");
    const auto calls = captcha.Draw();
    ASSERT_EQ(calls.size(), 9u);
    // The default list has five colours and both its first and last are black, so the wrap from
    // index 4 to 5 shows black twice.
    const char* kColors[] = {"000000", "007B7B", "C40000", "0000FF", "000000", "000000", "007B7B", "C40000", "0000FF"};
    // Escapements are in tenths of a degree, so 45 becomes 450 and -30 becomes -300.
    const char* kEscapements[] = {"0", "450", "-300"};
    const char* kHeights[] = {"-16", "-24"};  // 12 and 18 points at 96 dpi
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(Field(calls[i], "color"), kColors[i]) << i;
        EXPECT_EQ(Field(calls[i], "esc"), kEscapements[i % 3]) << i;
        EXPECT_EQ(Field(calls[i], "height"), kHeights[i % 2]) << i;
        EXPECT_EQ(Field(calls[i], "align"), "24") << i;
    }
    EXPECT_FLOAT_EQ(captcha.shape.GetPropFontPointSize(), 10.0f);
    // The upright first character is centred in its cell.
    const std::string& first = calls[0];
    const int x = std::stoi(first.substr(first.find('(') + 1));
    // The first cell is 30 wide with its middle at 15, less about half the glyph's width; the
    // tolerance allows for font metrics.
    EXPECT_NEAR(x, 15 - 5, 4);
}

TEST(VdpCaptcha, NoStopsTakeTheFontColourAndBadNumbersBecomeZero)
{
    Captcha captcha(u"ABC");
    captcha.shape.m_bRandomColor = captcha.shape.m_bRandomAngle = 0;
    captcha.shape.SetPropColor(P_ID_FONT_COLOR, RGB(10, 20, 30));
    captcha.shape.SetStops(CObList());
    captcha.shape.SetAngles(u"x,90");
    for (const std::string& call : captcha.Draw())
        EXPECT_EQ(Field(call, "color"), "0A141E") << call;
    // The unreadable entry keeps its place as angle 0 rather than being dropped, so 90 still
    // belongs to the second character.
    EXPECT_EQ(Field(captcha.Draw()[0], "esc"), "0");
    EXPECT_EQ(Field(captcha.Draw()[1], "esc"), "900");
}

TEST(VdpCaptcha, ShuffleDrawsAPermutationOfTheText)
{
    Captcha captcha(u"ABCDEFGHI");
    captcha.shape.m_bShuffle = 1;
    std::string drawn = DrawnChars(captcha.Draw());
    // A shuffle could by chance return the original order; the fixed seed settles the outcome.
    // Sorting then shows that no letter was lost or repeated.
    EXPECT_NE(drawn, "ABCDEFGHI");
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, "ABCDEFGHI");
}

// The same tables while the page asks for no new order; new ones once it does.
TEST(VdpCaptcha, TablesAreDrawnAgainOnlyWhenANewOrderIsAsked)
{
    Captcha captcha(u"ABCDEFGHI");
    captcha.shape.m_bRandomPos = 1;
    // Nine different angles for nine cells, so a changed angle order shows in the recorded calls.
    captcha.shape.SetAngles(u"0,10,20,30,40,50,60,70,80");
    const auto first = captcha.Draw();
    captcha.shape.SetNeedsNewRandomOrder(0);
    EXPECT_EQ(captcha.Draw(), first);
    captcha.shape.SetNeedsNewRandomOrder(1);
    EXPECT_NE(captcha.Draw(), first);
    // The jitter tables are permutations of the cells.
    CArray<int, int>* tables[] = {&captcha.shape.m_arPosX, &captcha.shape.m_arPosY, &captcha.shape.m_arAngleOrder};
    for (CArray<int, int>* pTable : tables) {
        // Sorts a copy, leaving the shape's own tables as they are. Each of 0 to 8 must appear
        // exactly once.
        std::vector<int> values(pTable->GetData(), pTable->GetData() + pTable->GetSize());
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

TEST(VdpCaptcha, RecordKeepsSettingsStopsAndTexts)
{
    CPXTextCaptchaShape saved;
    saved.Create(CRect(0, 0, 90, 90));
    saved.m_nRows = 2;
    saved.m_nChars = 6;
    saved.m_bShuffle = 1;
    saved.m_bRandomSize = 0;
    saved.SetSizes(u"12,x,18");
    saved.SetAngles(u"5,-5");
    CObList stops;
    stops.AddTail(new CharColorEntry(0.5f, 0xFF102030u));
    saved.SetStops(stops);
    // SetStops leaves these entries with the caller, so they are deleted here. The shape is stored
    // afterwards and must still have its stop, so it cannot depend on them.
    DeleteColorEntries(stops);
    const auto bytes = StoreBytes([&](CArchive& ar) { saved.Serialize(ar); });

    CPXTextCaptchaShape read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar); }), bytes);
    EXPECT_EQ(read.m_nRows, 2);
    EXPECT_EQ(read.m_nChars, 6);
    EXPECT_EQ(read.m_bRandomSize, 0);
    ASSERT_EQ(read.m_arSizes.GetSize(), 3);
    // The "x" reads as size 0 and holds its place between 12 and 18, so the list still has three
    // entries.
    EXPECT_FLOAT_EQ(read.m_arSizes[1], 0.0f);
    ASSERT_EQ(read.m_arColors.GetSize(), 1);
    EXPECT_EQ(read.m_arColors[0], RGB(0x10, 0x20, 0x30));
    std::unique_ptr<CFODrawShape, void (*)(CFODrawShape*)> copy(read.Copy(), [](CFODrawShape* p) { p->Release(); });
    copy->AddRef();
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { copy->Serialize(ar); }), bytes);

    // A version 1 record has no rows, characters or shuffle: the defaults stay.
    CPXTextCaptchaShape base;
    const auto v1 = StoreBytes([&](CArchive& ar) {
        // The qualified call writes just the base class part, which comes first in the record; the
        // fields after it are then written by hand, starting with the version.
        base.CFOEditBoxShape::Serialize(ar);
        ar << LONG(1) << LONG(1) << LONG(0) << LONG(0) << CString() << LONG(1) << CString() << LONG(1);
    });
    CPXTextCaptchaShape old;
    // Set to a value the record does not contain, so finding 5 after the load shows that reading
    // version 1 left the rows alone.
    old.m_nRows = 5;
    LoadBytes(v1, [&](CArchive& ar) { old.Serialize(ar); });
    EXPECT_EQ(old.m_nRows, 5);
    EXPECT_EQ(old.m_bRandomPos, 1);
    EXPECT_EQ(old.GetStops().GetCount(), 0);

    // A stop count past the bytes left is a damaged record.
    const auto bad = StoreBytes([&](CArchive& ar) {
        base.CFOEditBoxShape::Serialize(ar);
        // The last number is the stop count and no entries follow it, so the load has to throw
        // instead of accepting the count.
        ar << LONG(2) << LONG(3) << LONG(9) << LONG(0) << LONG(0) << LONG(0x7FFFFFFF);
    });
    CPXTextCaptchaShape damaged;
    EXPECT_ANY_THROW(LoadBytes(bad, [&](CArchive& ar) { damaged.Serialize(ar); }));
}

}  // namespace
