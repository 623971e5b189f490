// The watermark and the gradient text drawn: alpha, stripes, gradients and mirroring.
#include "archive.h"
#include "dc.h"
#include "file.h"
#include "property/fopropids.h"
#include "vdp/pxstyledtext.h"
#include "vdp/pxtextgradualshape.h"
#include "vdp/pxwatermaskshape.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A full block: its glyph covers most of the line, so probes inside it see the fill.
const char16_t* const kBlock = u"\u2588";

template <class T>
void Style(T& shape, const CRect& rc, int nPixels)
{
    shape.Create(rc, kBlock);
    shape.SetPropString(P_ID_FONT_FACENAME, u"DejaVu Sans");
    shape.SetPropInt(P_ID_FONT_HEIGHT, nPixels);
    shape.SetPropColor(P_ID_FONT_COLOR, RGB(0, 0, 0));
    shape.SetPropBool(P_ID_NULL_PEN, TRUE);
}

QImage DrawVdpText(CFODrawShape& shape, int cx = 300, int cy = 400)
{
    CImageDC dc(cx, cy);
    shape.OnDraw(&dc);
    dc.Flush();
    return dc.GetImage()->copy();
}

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

int CountNonWhite(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return n;
}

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
    while (style.m_setting.m_colorList.GetCount() > 1)
        delete style.m_setting.m_colorList.RemoveTail();
    EXPECT_EQ(CountNonWhite(DrawVdpText(shape)), 0);
    style.m_bOutline = TRUE;
    const QImage img = DrawVdpText(shape);
    EXPECT_GT(CountNonWhite(img), 0);
    EXPECT_EQ(img.pixel(100, 100), Rgb(255, 255, 255));
}

TEST(GradualText, GradientModeIsClampedAndStoredBack)
{
    CPXTextGradualShape shape;
    Style(shape, CRect(0, 0, 200, 200), 150);
    EXPECT_EQ(shape.Style().m_setting.m_nFillMode, 2);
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
    for (const Case& c : {Case{0, 100, 120}, Case{2, 100, 280}, Case{1, 100, 120}}) {
        CPXTextGradualShape shape;
        Style(shape, CRect(0, 100, 200, 300), 150);
        shape.Style().m_setting.m_nFillMode = 1;
        shape.Style().m_nMirrorMode = c.nMode;
        const QImage img = DrawVdpText(shape);
        EXPECT_EQ(img.pixel(c.x, c.y), Rgb(0, 123, 123)) << c.nMode;
        EXPECT_EQ(img.pixel(c.x, 400 - c.y), Rgb(0, 0, 0)) << c.nMode;
    }
    // Left-right: the stripes across the glyph swap sides.
    CPXTextGradualShape shape;
    Style(shape, CRect(0, 0, 200, 200), 150);
    shape.Style().m_setting.m_nFillMode = 1;
    shape.Style().m_setting.m_nDirection = 0;
    shape.Style().m_nMirrorMode = 1;
    const QImage img = DrawVdpText(shape);
    EXPECT_EQ(img.pixel(90, 100), Rgb(0, 0, 255));
    EXPECT_EQ(img.pixel(110, 100), Rgb(196, 0, 0));
}

TEST(GradualText, ACopyKeepsTheStyle)
{
    CPXTextGradualShape shape;
    shape.Style().m_nMirrorMode = 2;
    shape.Style().m_bOutline = TRUE;
    shape.Style().m_fOutlineWidth = 4.0f;
    shape.Style().m_setting.m_nGradientMode = 1;
    std::unique_ptr<CFODrawShape> copy(shape.Copy());
    auto* p = dynamic_cast<CPXTextGradualShape*>(copy.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Style().m_nMirrorMode, 2);
    EXPECT_TRUE(p->Style().m_bOutline);
    EXPECT_FLOAT_EQ(p->Style().m_fOutlineWidth, 4.0f);
    EXPECT_EQ(p->Style().m_setting.m_nGradientMode, 1);
    EXPECT_EQ(p->Style().m_setting.m_colorList.GetCount(), 5);
}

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
    ASSERT_GE(formatTwo.size(), 16u);
    EXPECT_EQ(std::vector<BYTE>(formatTwo.begin(), formatTwo.begin() + 4), (std::vector<BYTE>{2, 0, 0, 0}));
    EXPECT_EQ(std::vector<BYTE>(formatTwo.begin() + 12, formatTwo.begin() + 16), (std::vector<BYTE>{1, 0, 0, 0}));
    FOStyledText back(0, 0);
    Load(formatTwo, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_nMirrorMode, 1);
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar); }), formatTwo);
}

TEST(WaterMask, AlphaUsesItsLowEightBits)
{
    struct Case {
        int nAlpha;
        int nGrey;  // black over white at that alpha; -1 for nothing drawn
    };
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
        EXPECT_NEAR(qRed(px), c.nGrey, 1) << c.nAlpha;
        EXPECT_EQ(qRed(px), qGreen(px)) << c.nAlpha;
        EXPECT_EQ(qRed(px), qBlue(px)) << c.nAlpha;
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
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(&water), static_cast<CFODrawShape*>(&gradual)}) {
        EXPECT_EQ(p->GetBrushType(), 0);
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

}  // namespace
