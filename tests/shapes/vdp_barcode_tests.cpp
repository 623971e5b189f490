// The linear barcode shape and the mirror text on the edit box: records, encoders, captions and
// drawing.
#include "../support/tempfolder.h"
#include "archive.h"
#include "dc.h"
#include "file.h"
#include "page/extabbinding.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "vdp/fobarcodeencoder.h"
#include "vdp/fopbarcodeshape.h"
#include "vdp/pxtextmirrorshape.h"
#include "vdp/pxvdpsupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Two digits, each four modules; the filter keeps the first four characters.
class DigitEncoder : public FOBarcodeEncoder {
public:
    DigitEncoder()
    {
        m_strAlphabet = u"01";
        // Both patterns have four digits that also add up to four: 1+1+1+1 and 2+0+1+1. Every
        // character thus takes the same width, and the module width test counts on 4 characters
        // making 16 modules.
        m_patterns.SetAt(CString(u"0"), CString(u"1111"));
        m_patterns.SetAt(CString(u"1"), CString(u"2011"));
    }
    // Passing the text through unchanged adds no extra characters, so the module count depends on
    // the value text alone.
    CString PrepareText(CString strText) override { return strText; }
    CString GetAlphabet() override { return m_strAlphabet; }
    CString GetSampleText() override { return u"0110"; }
    // The map stays a member of the encoder, so the returned pointer is good only while the
    // encoder lives.
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    // "0101010" becomes "0101"; a text of four characters or fewer comes back whole.
    CString FilterText(CString strText) override { return strText.Left(4); }
};

// Saves the shape and returns the file's raw bytes, so that records can be compared or spliced. A
// failed save is reported but does not stop the test; the read still follows.
std::string FileBytes(CFODrawShape& shape, const TempFolder& dir, const std::string& name)
{
    EXPECT_TRUE(shape.SaveToFile(CString::FromUtf8((dir / name).c_str())));
    return ReadText(dir / name);
}

// Builds the bytes by shifting, low byte first, whatever the host's byte order: 30 gives 1E 00 00
// 00.
std::string Le32(DWORD n)
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((n >> (8 * i)) & 0xFF);
    return s;
}

std::string LeFloat(float f)
{
    // Copies the bit pattern, not the numeric value: 2.0f is 0x40000000 and is written as 00 00 00
    // 40.
    DWORD dw = 0;
    std::memcpy(&dw, &f, 4);
    return Le32(dw);
}

// The caller must leave at least four bytes from the offset on. Copying them avoids reading a
// float at an unaligned address.
float FloatAt(const std::string& bytes, std::size_t at)
{
    float f = 0;
    std::memcpy(&f, bytes.data() + at, 4);
    return f;
}

// The right and bottom edges are excluded, so adjoining rectangles count no pixel twice. The
// rectangle must lie inside the image.
int CountDark(const QImage& img, const CRect& rc)
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            const QRgb c = img.pixel(x, y);
            // All three channels must be below 100. Yellow fill (255, 255, 0) and pale edge pixels
            // therefore do not count as text or bars.
            n += qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100 ? 1 : 0;
        }
    return n;
}

QImage Draw(CFODrawShape& shape, BOOL bPrinting = FALSE, int cx = 460, int cy = 200)
{
    CImageDC dc(cx, cy);
    // The flag has to be set before OnDraw, because the shape draws differently for print.
    dc.m_bPrinting = bPrinting;
    shape.OnDraw(&dc);
    dc.Flush();
    // The image belongs to the local dc, so a deep copy is returned that outlives it.
    return dc.GetImage()->copy();
}

void UseFont(CFODrawShape& shape)
{
    shape.SetPropString(P_ID_FONT_FACENAME, u"Arial");
    shape.SetPropInt(P_ID_FONT_HEIGHT, 12);
    shape.SetPropColor(P_ID_FONT_COLOR, RGB(0, 0, 0));
}

TEST(LinearBarcodeShape, NewShapesTakeTheDefaults)
{
    CFOPBarcodeShape shape;
    EXPECT_EQ(shape.GetShapeType(), 612);
    EXPECT_EQ(shape.GetCatalogId(), 10);
    EXPECT_EQ(shape.m_layout.nBarAlignment, 1);
    EXPECT_FALSE(shape.m_layout.bFixedModuleWidth);
    EXPECT_FLOAT_EQ(shape.m_layout.fModuleWidth, 2.0f);
    EXPECT_EQ(shape.m_layout.nMargin, 10);
    EXPECT_TRUE(shape.m_layout.bShowText);
    EXPECT_EQ(shape.m_layout.nOrientation, 0);
    EXPECT_FALSE(shape.GetCheckFlag());
    EXPECT_FLOAT_EQ(shape.GetReservedFloat(), 2.0f);
    EXPECT_EQ(shape.GetBkColor(), RGB(255, 255, 255));
    EXPECT_TRUE(shape.GetPropRotateProtect());
    EXPECT_FALSE(shape.GetPropMultiLine());
    EXPECT_TRUE(shape.GetPropNullPen());
    EXPECT_TRUE(shape.GetPropFlat());
    EXPECT_EQ(shape.GetTextFormat()->GetAlignment(), Gdiplus::StringAlignmentCenter);
}

TEST(LinearBarcodeShape, TheRecordsNineFieldsReadAndWriteBackByteForByte)
{
    TempFolder dir;
    CFOPBarcodeShape plain;
    plain.Create(CRect(0, 0, 288, 96), u"0101");
    const std::string stored = FileBytes(plain, dir, "plain");
    // Guards the subtractions below: with fewer than 36 bytes the unsigned offset would wrap
    // around.
    ASSERT_GT(stored.size(), 36u);
    // The default fields close the record.
    const std::string defaults = Le32(10) + Le32(1) + Le32(0) + LeFloat(2.0f) + Le32(10) + Le32(1) + Le32(0) +
                                 LeFloat(2.0f) + Le32(0);
    // Nine fields of four bytes make 36, in this order: catalogue id, bar alignment, fixed width
    // flag, module width, margin, show text flag, check flag, reserved float, orientation.
    EXPECT_EQ(stored.substr(stored.size() - 36), defaults);

    // Catalogue id 30 has no encoder: it still reads, keeps its check flag and writes back.
    const std::string fields = Le32(30) + Le32(2) + Le32(1) + LeFloat(3.5f) + Le32(7) + Le32(0) + Le32(1) +
                               LeFloat(4.25f) + Le32(3);
    // Only the tail is replaced, and every value in it differs from its default, so a field that
    // was skipped or left at its default shows up below.
    WriteText(dir / "fixture", stored.substr(0, stored.size() - 36) + fields);
    CFOPBarcodeShape read;
    ASSERT_TRUE(read.LoadFromFile(CString::FromUtf8((dir / "fixture").c_str())));
    EXPECT_EQ(read.GetCatalogId(), 30);
    EXPECT_EQ(read.GetEncoder(), nullptr);
    EXPECT_EQ(read.m_layout.nBarAlignment, 2);
    EXPECT_TRUE(read.m_layout.bFixedModuleWidth);
    EXPECT_FLOAT_EQ(read.m_layout.fModuleWidth, 3.5f);
    EXPECT_EQ(read.m_layout.nMargin, 7);
    EXPECT_FALSE(read.m_layout.bShowText);
    // With no encoder to ask, the flag has to come from the shape itself.
    EXPECT_TRUE(read.GetCheckFlag());
    EXPECT_FLOAT_EQ(read.GetReservedFloat(), 4.25f);
    EXPECT_EQ(read.m_layout.nOrientation, 3);
    EXPECT_EQ(FileBytes(read, dir, "again"), ReadText(dir / "fixture"));

    // Any non-zero BOOL reads as set.
    WriteText(dir / "bools", stored.substr(0, stored.size() - 36) + Le32(30) + Le32(1) + Le32(5) + LeFloat(2.0f) +
                                 Le32(10) + Le32(0xFFFFFFFF) + Le32(2) + LeFloat(2.0f) + Le32(0));
    CFOPBarcodeShape bools;
    ASSERT_TRUE(bools.LoadFromFile(CString::FromUtf8((dir / "bools").c_str())));
    EXPECT_TRUE(bools.m_layout.bFixedModuleWidth);
    EXPECT_TRUE(bools.m_layout.bShowText);
    EXPECT_TRUE(bools.GetCheckFlag());
    const std::string written = FileBytes(bools, dir, "bools-again");
    // These 12 bytes are the id, the alignment and the fixed width flag. The flag was read as 5
    // and goes out as 1, so set flags are normalised and not echoed.
    EXPECT_EQ(written.substr(written.size() - 36, 12), Le32(30) + Le32(1) + Le32(1));

    // A record cut inside the fields fails and leaves the shape as it was.
    WriteText(dir / "cut", stored.substr(0, stored.size() - 36) + fields.substr(0, 20));
    // Twenty bytes hold five whole fields, so reading stops before the show text flag. The shape
    // already holds the fixture's values, and the save after this must still match them.
    EXPECT_FALSE(read.LoadFromFile(CString::FromUtf8((dir / "cut").c_str())));
    EXPECT_EQ(FileBytes(read, dir, "after-cut"), ReadText(dir / "fixture"));
}

TEST(LinearBarcodeShape, WithoutAnEncoderTheScreenSaysSoAndPrintGetsNothing)
{
    CFOPBarcodeShape shape;
    shape.Create(CRect(20, 20, 420, 120), u"0101");
    UseFont(shape);
    shape.SetCatalogId(30);
    ASSERT_EQ(shape.GetEncoder(), nullptr);
    const QImage screen = Draw(shape);
    // The shape's centre is (220, 70), and this rectangle surrounds it: the message is drawn in
    // the middle. The next check finds the upper left corner empty, where bars would otherwise
    // reach.
    EXPECT_GT(CountDark(screen, CRect(170, 55, 270, 85)), 0);
    EXPECT_EQ(CountDark(screen, CRect(22, 22, 120, 50)), 0);
    EXPECT_EQ(CountDark(Draw(shape, TRUE), CRect(0, 0, 460, 200)), 0);
    // Without an encoder the barcode text falls back to the plain draw text.
    EXPECT_EQ(shape.GetBarcodeText(), shape.GetDrawText());
}

TEST(LinearBarcodeShape, AutoFitStoresTheWiderModuleAndSavesIt)
{
    TempFolder dir;
    CFOPBarcodeShape shape;
    shape.Create(CRect(0, 0, 204, 80), u"0101");
    UseFont(shape);
    // The shape takes the raw pointer, and the test never deletes it.
    shape.SetEncoder(new DigitEncoder);
    shape.SetValueText(u"0101");
    // The image is dropped on purpose: drawing is what computes the module width and stores it in
    // the layout. Here that is 160 / 16 = 10.
    Draw(shape);
    const float fNarrow = shape.m_layout.fModuleWidth;
    // 200 wide inside the 2-pixel inset, less the margin twice on each side, over 16 modules.
    EXPECT_FLOAT_EQ(fNarrow, (200.0f - 40.0f) / 16.0f);
    EXPECT_TRUE(shape.GetEncoder()->GetLastError().IsEmpty());
    // The width stored by the first draw must not stick. The fixed width flag is off by default,
    // so the next draw fits again and gets 360 / 16 = 22.5.
    shape.SetPosition(CRect(0, 0, 404, 80));
    Draw(shape);
    EXPECT_FLOAT_EQ(shape.m_layout.fModuleWidth, (400.0f - 40.0f) / 16.0f);
    const std::string saved = FileBytes(shape, dir, "wide");
    // The module width is the fourth field, 12 bytes into the 36 byte tail. The file must carry
    // the fitted value, not the default 2.0.
    EXPECT_FLOAT_EQ(FloatAt(saved, saved.size() - 36 + 12), (400.0f - 40.0f) / 16.0f);
}

TEST(LinearBarcodeShape, CaptionsPassTheEncodersFilterUnlessTheyNameAField)
{
    struct Case {
        const char16_t* pszCaption;
        const char16_t* pszValue;
    };
    CFOPBarcodeShape shape;
    shape.SetEncoder(new DigitEncoder);
    // "[Serial Number]" would be cut to "[Ser" if it were filtered. "[open" has no closing
    // bracket, so it names no field and is cut to four characters.
    for (const Case& c : {Case{u"0101010", u"0101"}, Case{u"[Serial Number]", u"[Serial Number]"},
                          Case{u"[open", u"[ope"}, Case{u"", u""}, Case{u"[]", u"[]"}}) {
        // One shape serves all cases, so each caption must fully replace the value left by the one
        // before, the empty caption included.
        shape.SetCaption(c.pszCaption);
        EXPECT_EQ(shape.GetValueText(), CString(c.pszValue)) << CString(c.pszCaption).ToUtf8();
    }
    // Without an encoder nothing is filtered.
    shape.SetEncoder(nullptr);
    shape.SetCaption(u"0101010");
    EXPECT_EQ(shape.GetValueText(), CString(u"0101010"));
}

TEST(LinearBarcodeShape, TheSampleIsTheDataOnlyOfAShapeBoundToItsOwnText)
{
    // The page gives its shapes the binding properties.
    CFOPBarcodeShape own;
    own.AddUserPropString(P_ID_BIND_TEXT, CString(), CString());
    own.ApplySampleText(u"0110");
    CString strData, strSource;
    own.GetPropString(strData, P_ID_BIND_TEXT);
    own.GetPropString(strSource, P_ID_EXT_DBNAME);
    EXPECT_EQ(strData, CString(u"0110"));
    // Applying the sample also fills in the source name, which marks the data as the shape's own
    // text.
    EXPECT_EQ(strSource, CString(u"Text Block"));
    EXPECT_EQ(own.GetValueText(), CString(u"0110"));
    // Data already there stays; the value text shows the sample.
    own.ApplySampleText(u"1001");
    own.GetPropString(strData, P_ID_BIND_TEXT);
    EXPECT_EQ(strData, CString(u"0110"));
    EXPECT_EQ(own.GetValueText(), CString(u"1001"));

    CFOPBarcodeShape bound;
    bound.AddUserPropString(P_ID_BIND_TEXT, CString(), CString());
    // This binding points away from the shape's own text, so the sample must touch neither the
    // data nor the source name. Only the value text shows it.
    bound.SetPropInt(P_ID_EXT_BIND_DATA, 2);
    bound.ApplySampleText(u"0110");
    CString strBoundData, strBoundSource;
    bound.GetPropString(strBoundData, P_ID_BIND_TEXT);
    bound.GetPropString(strBoundSource, P_ID_EXT_DBNAME);
    EXPECT_TRUE(strBoundData.IsEmpty());
    EXPECT_NE(strBoundSource, CString(u"Text Block"));
    EXPECT_EQ(bound.GetValueText(), CString(u"0110"));
}

TEST(LinearBarcodeShape, TheEncoderGivesTheSampleForAnEmptyTextAndIsNeverShared)
{
    CFOPBarcodeShape shape;
    shape.SetEncoder(new DigitEncoder);
    shape.SetValueText(CString());
    // An empty value is replaced by the encoder's GetSampleText when the barcode text is asked
    // for.
    EXPECT_EQ(shape.GetBarcodeText(), CString(u"0110"));
    shape.SetValueText(u"01");
    EXPECT_EQ(shape.GetBarcodeText(), CString(u"01"));
    // The check flag follows the encoder's.
    shape.SetCheckFlag(true);
    EXPECT_TRUE(shape.GetCheckFlag());
    shape.SetCheckFlag(false);
    EXPECT_FALSE(shape.GetCheckFlag());

    shape.m_layout.nOrientation = 2;
    shape.m_layout.nMargin = 4;
    std::unique_ptr<CFODrawShape> copy(shape.Copy());
    auto* p = dynamic_cast<CFOPBarcodeShape*>(copy.get());
    ASSERT_NE(p, nullptr);
    // SetEncoder can replace or drop a shape's encoder, so a pointer held by two shapes could be
    // left dangling by either one.
    EXPECT_NE(p->GetEncoder(), shape.GetEncoder());
    EXPECT_EQ(p->m_layout.nOrientation, 2);
    EXPECT_EQ(p->m_layout.nMargin, 4);
    EXPECT_EQ(p->GetValueText(), CString(u"01"));
}

// ---- The mirror text

void StyleMirror(CPXTextMirrorShape& shape, const CRect& rc, const char16_t* pszText)
{
    shape.Create(rc);
    shape.SetValueText(pszText);
    shape.SetPropString(P_ID_FONT_FACENAME, u"DejaVu Sans");
    shape.SetPropInt(P_ID_FONT_HEIGHT, 150);
    shape.SetPropColor(P_ID_FONT_COLOR, RGB(0, 0, 0));
    // Without a pen no border adds dark pixels, so the counts in the tests measure the glyph
    // alone.
    shape.SetPropBool(P_ID_NULL_PEN, TRUE);
    shape.SetPropInt(P_ID_TEXT_HORZ, 1);
    shape.SetPropInt(P_ID_TEXT_VERT, 1);
}

TEST(MirrorText, TheValueTextIsDrawnUpsideDownByDefault)
{
    CPXTextMirrorShape shape;
    EXPECT_EQ(shape.GetShapeType(), 644);
    // Mode 2 flips the text top to bottom, and mode 0 leaves it upright.
    EXPECT_EQ(shape.Style().m_nMirrorMode, 2);
    EXPECT_EQ(shape.Style().m_setting.m_nFillMode, 0);
    EXPECT_EQ(shape.GetCaptionText(), CString(u"Mirror Text!"));
    EXPECT_TRUE(shape.GetPropRotateProtect());
    // A glyph with a bar at its top: mirrored, the bar is at the bottom.
    StyleMirror(shape, CRect(0, 0, 200, 300), u"T");
    const QImage mirrored = Draw(shape, FALSE, 200, 300);
    // Only the mode changes between the two drawings, so any difference in the pixels comes from
    // the mirroring.
    shape.Style().m_nMirrorMode = 0;
    const QImage upright = Draw(shape, FALSE, 200, 300);
    const int nUprightTop = CountDark(upright, CRect(0, 0, 200, 150));
    const int nUprightBottom = CountDark(upright, CRect(0, 150, 200, 300));
    EXPECT_GT(nUprightTop, nUprightBottom);
    // The halves meet at y = 150, the middle of the shape, so a flip swaps their counts. Both
    // checks allow a tenth of the larger count for edge pixels that land differently.
    EXPECT_NEAR(CountDark(mirrored, CRect(0, 150, 200, 300)), nUprightTop, nUprightTop / 10);
    EXPECT_NEAR(CountDark(mirrored, CRect(0, 0, 200, 150)), nUprightBottom, nUprightTop / 10);
}

TEST(MirrorText, AVisibleFillLiesUnderTheText)
{
    for (const BOOL bFlat : {TRUE, FALSE}) {
        CPXTextMirrorShape shape;
        // The full block character gives a solid black area at the centre, while x = 190 lies
        // beside the glyph, where the fill must show. Both the flat and the non-flat setting have
        // to give this order.
        StyleMirror(shape, CRect(0, 0, 200, 200), u"\u2588");
        shape.SetPropBool(P_ID_FLAT, bFlat);
        shape.SetBrushType(1);
        shape.SetBkColor(RGB(255, 255, 0));
        const QImage img = Draw(shape, FALSE, 200, 200);
        EXPECT_EQ(img.pixel(100, 100), qRgb(0, 0, 0)) << bFlat;
        EXPECT_EQ(img.pixel(190, 100), qRgb(255, 255, 0)) << bFlat;
    }
}

TEST(MirrorText, AnEmptyValueDrawsOnlyTheFill)
{
    CPXTextMirrorShape shape;
    StyleMirror(shape, CRect(0, 0, 200, 200), u"");
    shape.SetBrushType(1);
    shape.SetBkColor(RGB(255, 255, 0));
    const QImage img = Draw(shape, FALSE, 200, 200);
    // An empty value must not fall back to the default caption, which would leave dark pixels
    // here.
    EXPECT_EQ(CountDark(img, CRect(0, 0, 200, 200)), 0);
    EXPECT_EQ(img.pixel(100, 100), qRgb(255, 255, 0));
}

TEST(MirrorText, ARecordOfFormatOneReadsUnmirrored)
{
    TempFolder dir;
    CPXTextMirrorShape shape;
    shape.Create(CRect(0, 0, 100, 40));
    ASSERT_EQ(shape.Style().m_nMirrorMode, 2);
    const std::string stored = FileBytes(shape, dir, "two");
    // The style record: format, outline, outline width, mirror mode, then the setting.
    CMemFile settingFile;
    {
        CArchive ar(&settingFile, CArchive::store);
        shape.Style().m_setting.Serialize(ar);
        // Closing the archive flushes its buffer; before that the file length could come out too
        // short.
        ar.Close();
    }
    // The setting ends the file, so its length, measured separately, locates the style record. The
    // 16 bytes are the four fields of four bytes in front of it.
    const std::size_t at = stored.size() - settingFile.GetLength() - 16;
    // These two checks prove the computed offset before the bytes are spliced: format 2 at the
    // start, mirror mode 2 at offset 12.
    ASSERT_EQ(stored.substr(at, 4), Le32(2));
    ASSERT_EQ(stored.substr(at + 12, 4), Le32(2));
    // Format 1 has no mirror mode. The splice writes format 1, keeps the 8 bytes of outline and
    // width, skips the 4 bytes of the mode and appends the setting, so the file is 4 bytes
    // shorter.
    const std::string formatOne = stored.substr(0, at) + Le32(1) + stored.substr(at + 4, 8) + stored.substr(at + 16);
    WriteText(dir / "one", formatOne);
    CPXTextMirrorShape read;
    ASSERT_TRUE(read.LoadFromFile(CString::FromUtf8((dir / "one").c_str())));
    // A new shape starts with mode 2, so reading format 1 must set the mode to 0 and not just
    // leave it alone.
    EXPECT_EQ(read.Style().m_nMirrorMode, 0);
    // Written again it is format 2 with the mode.
    const std::string again = FileBytes(read, dir, "again");
    // The bytes before the style record did not change, so the same offset still finds it.
    EXPECT_EQ(again.substr(at, 4), Le32(2));
    EXPECT_EQ(again.substr(at + 12, 4), Le32(0));
}

}  // namespace
