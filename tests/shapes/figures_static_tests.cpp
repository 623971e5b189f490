// The static text shape: its defaults, the text shadow, the bullets and the stored form.
#include "page_roundtrip.h"
#include "dc.h"
#include "figures/fostaticshape.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "../support/reference_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Gives back one reference with Release instead of deleting, so the shape goes away only when its
// last holder lets go. It takes the base pointer, to which a CFOStaticShape pointer converts by
// itself.
struct StaticReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
using StaticPtr = std::unique_ptr<CFOStaticShape, StaticReleaser>;

// Takes the reference before Create runs, and StaticPtr then holds exactly that one. Without the
// AddRef, the Release at the end of a test would have no matching count.
StaticPtr NewStatic(const CRect& rc, const CString& strCaption)
{
    auto* p = new CFOStaticShape;
    p->AddRef();
    p->Create(rc, strCaption);
    return StaticPtr(p);
}

// Keeps calls in recorded order, duplicates included. Find returns the position of the match, so
// comparing with 0 accepts a prefix and rejects both a later hit and -1 for none.
std::vector<CString> CallsStartingWith(const CRecordingDC& dc, const char16_t* pszPrefix)
{
    std::vector<CString> out;
    for (const CString& s : dc.GetCalls())
        if (s.Find(pszPrefix) == 0)
            out.push_back(s);
    return out;
}

}  // namespace

TEST(StaticText, NewShapeIsAPlainTextInItsBox)
{
    auto pShape = NewStatic(CRect(10, 10, 110, 40), CString(u"Label"));
    EXPECT_EQ(pShape->GetShapeType(), 2);
    EXPECT_TRUE(pShape->GetPropNullPen());
    EXPECT_EQ(pShape->GetBrushType(), 0);
    EXPECT_TRUE(pShape->GetClipCaption());
    EXPECT_TRUE(pShape->HasFrameHandles());
    // Starts at -1 so that a read which leaves the variable untouched cannot pass for the expected
    // 0.
    int nHorz = -1;
    pShape->GetPropInt(nHorz, P_ID_TEXT_HORZ);
    EXPECT_EQ(nHorz, 0);

    // The page factory makes this class for type 2.
    CFODrawShape* pMade = FONewShapeOfType(2);
    EXPECT_NE(dynamic_cast<CFOStaticShape*>(pMade), nullptr);
    delete pMade;

    CRecordingDC dc(200, 100);
    // Neither drawing step between prepare and restore may put out text, so the caption itself
    // must not appear here either. That is what lets the pixel loop below demand a wholly white
    // image.
    pShape->PrepareDrawDC(&dc);
    pShape->OnDrawShadow(&dc);
    pShape->OnDrawFlat(&dc);
    pShape->RestoreDrawDC(&dc);
    EXPECT_TRUE(CallsStartingWith(dc, u"ExtTextOut").empty()) << "no text shadow";
    dc.Flush();
    const QImage& img = *dc.GetImage();
    // The mask drops alpha and compares colour alone. ASSERT stops at the first bad pixel; EXPECT
    // could report up to 20000 of them.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << "no outline, fill or box shadow at " << x << "," << y;
}

TEST(StaticText, ShadowWithoutBrushDrawsTheTextOffsetUnderIt)
{
    auto pShape = NewStatic(CRect(10, 10, 150, 40), CString(u"Shade"));
    pShape->SetPropBool(P_ID_SHADOW, TRUE);
    pShape->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 0);
    pShape->SetPropColor(P_ID_SHADOW_COLOR, RGB(0, 0, 255));
    pShape->SetPropColor(P_ID_FONT_COLOR, RGB(255, 0, 0));
    pShape->SetPropFloat(P_ID_FONT_POINTSIZE, 20.0f);
    pShape->SetPropInt(P_ID_FONT_WEIGHT, 700);
    CImageDC dc(200, 100);
    pShape->OnDraw(&dc);
    dc.Flush();
    const QImage& img = *dc.GetImage();
    // Ink of the shadow is the text's ink moved by (4, 4), where the text does not cover it.
    int nRed = 0, nShadowOffset = 0, nBlue = 0;
    // The bounds keep the shifted lookup inside the image: at width 200 the last x is 195, which
    // reads column 199.
    for (int y = 0; y + 4 < img.height(); ++y)
        for (int x = 0; x + 4 < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            // The limits leave out pale antialiased edges: full red (255, 0, 0) counts, while an
            // even mix with white, about (255, 128, 128), does not.
            if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80) {
                ++nRed;
                const QRgb s = img.pixel(x + 4, y + 4);
                if (qBlue(s) > 200 && qRed(s) < 80)
                    ++nShadowOffset;
            }
            if (qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80)
                ++nBlue;
        }
    EXPECT_GT(nRed, 20);
    EXPECT_GT(nBlue, 20);
    // Strokes wider than the offset cover part of their own shadow, so many red pixels have red
    // again at (4, 4). A quarter showing blue is enough to prove the shift.
    EXPECT_GT(nShadowOffset, nRed / 4);

    // A shadow with a brush is a box shadow, and only on a filled box.
    pShape->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 1);
    CRecordingDC rec(200, 100);
    pShape->OnDrawFlat(&rec);
    pShape->OnDrawShadow(&rec);
    EXPECT_TRUE(CallsStartingWith(rec, u"ExtTextOut").empty());
}

TEST(StaticText, BulletsAreSizedFromTheShorterSide)
{
    // One call of DrawBullet and the shape calls it must record, in order; an empty list means
    // nothing is drawn.
    struct Case {
        int nKind;
        const char16_t* pszText;
        std::vector<CString> expected;
    };
    // The box is 40 by 20, so a bullet is 20 wide and centred: (40 - 20) / 2 = 10 gives x from 10
    // to 30. Kind 6 takes half that size, 10, hence (15,5,25,15). Kind 8 depends on its text and
    // draws nothing when it is empty; kinds 0 and 9 draw nothing even with text. Polygons are
    // recorded by point count, so their corners are not checked here.
    const Case cases[] = {
        {1, u"", {u"Ellipse(10,0,30,20)"}},
        {2, u"", {u"Rectangle(10,0,30,20)"}},
        {3, u"", {u"Polygon(4)"}},
        {4, u"", {u"Rectangle(10,0,30,20)"}},
        {5, u"", {u"Polygon(4)"}},
        {6, u"", {u"Ellipse(15,5,25,15)"}},
        {7, u"", {u"Polygon(4)", u"Polygon(4)", u"Polygon(4)", u"Polygon(4)"}},
        {8, u"", {}},
        {8, u"line", {u"Polygon(6)"}},
        {0, u"line", {}},
        {9, u"line", {}},
    };
    auto pShape = NewStatic(CRect(0, 0, 40, 20), CString(u"x"));
    for (const Case& c : cases) {
        CRecordingDC dc(60, 40);
        pShape->DrawBullet(&dc, CRect(0, 0, 40, 20), c.nKind, CString(c.pszText));
        std::vector<CString> shapes;
        // Other recorded calls, such as tool changes, are dropped, so the comparison covers
        // geometry alone.
        for (const CString& s : dc.GetCalls())
            if (s.Find(u"Ellipse") == 0 || s.Find(u"Rectangle") == 0 || s.Find(u"Polygon") == 0)
                shapes.push_back(s);
        EXPECT_EQ(shapes, c.expected) << "kind " << c.nKind;
    }
}

TEST(StaticText, BulletBrushIsKeptPerColour)
{
    auto pShape = NewStatic(CRect(0, 0, 40, 20), CString(u"x"));
    pShape->SetPropInt(P_ID_BULLET_TYPE, 1);
    CImageDC dc(40, 20);
    pShape->DrawBullet(&dc, CRect(0, 0, 40, 20), 1, CString());
    pShape->DrawBullet(&dc, CRect(0, 0, 40, 20), 1, CString());
    // Two draws with the same kind and colour share one build; the new colour below adds exactly
    // one more.
    EXPECT_EQ(pShape->GetBulletToolBuilds(), 1);
    pShape->SetPropColor(P_ID_BULLET_COLOR, RGB(0, 200, 0));
    pShape->DrawBullet(&dc, CRect(0, 0, 40, 20), 1, CString());
    EXPECT_EQ(pShape->GetBulletToolBuilds(), 2);
    dc.Flush();
    // (20, 10) is the centre of the circle spanning (10,0) to (30,20), well inside the fill, so it
    // shows the brush colour of the last draw.
    const QRgb c = dc.GetImage()->pixel(20, 10);
    EXPECT_EQ(c & 0xFFFFFF, qRgb(0, 200, 0) & 0xFFFFFF);
}

TEST(StaticText, BulletPicturesMatchTheReference)
{
    auto pShape = NewStatic(CRect(0, 0, 40, 20), CString(u"x"));
    pShape->SetPropColor(P_ID_BULLET_COLOR, RGB(30, 60, 160));
    // Eight cells of 44 pixels, each a 40 by 20 box with a margin of 2. Kind 8 starts at 7 * 44 +
    // 2 = 310 and ends at 350 of 352. All kinds get a text because kind 8 needs one to draw.
    CImageDC dc(8 * 44, 24);
    for (int nKind = 1; nKind <= 8; ++nKind) {
        const int x = (nKind - 1) * 44 + 2;
        pShape->DrawBullet(&dc, CRect(x, 2, x + 40, 22), nKind, CString(u"line"));
    }
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + "/tests/data/shapes/figures",
                                     "static_bullets.png");
}

TEST(StaticText, StoredAsAPortsShapeAndReadBack)
{
    auto pShape = NewStatic(CRect(5, 6, 80, 30), CString(u"Stored"));
    pShape->SetPropInt(P_ID_BULLET_TYPE, 3);
    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOStaticShape*>(page.StoreAndRead(pShape.get()));
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->GetCaptionText(), CString(u"Stored"));
    int nBullet = 0;
    pRead->GetPropInt(nBullet, P_ID_BULLET_TYPE);
    EXPECT_EQ(nBullet, 3);
    // No bullet has been drawn yet, so reading the shape must not build the tools by itself.
    EXPECT_EQ(pRead->GetBulletToolBuilds(), 0);
}

TEST(StaticText, CornersInOrderAndTheCaptionLeftOutOfTheOuterGrowth)
{
    auto pShape = NewStatic(CRect(10, 20, 60, 40), CString(u"a caption that runs far beyond its narrow box"));
    // Must hold before the array is read, since the next check takes four points from the pointer.
    ASSERT_EQ(pShape->GetPointCount(), 4);
    const POINT* p = pShape->GetPointArray();
    EXPECT_EQ(std::vector<CPoint>(p, p + 4),
              (std::vector<CPoint>{CPoint(10, 20), CPoint(60, 20), CPoint(60, 40), CPoint(10, 40)}));
    EXPECT_EQ(pShape->GetPortCount(), 0);
    // Once drawn, the caption has its text rectangle; the base growth would take it in.
    CImageDC dc(300, 80);
    pShape->OnDraw(&dc);
    // ExpandForLabel changes the rectangle passed in, so each version gets its own copy of the
    // box.
    CRect rcStatic(10, 20, 60, 40), rcBase(10, 20, 60, 40);
    pShape->ExpandForLabel(rcStatic);
    // The qualified name bypasses virtual dispatch and runs the base version on the same shape.
    pShape->CFODrawPortsShape::ExpandForLabel(rcBase);
    // Guards the check that follows: with a caption that fitted the box, the right edge would stay
    // below 100 whichever version ran.
    ASSERT_GT(rcBase.right, 100) << "the fixture's caption must run beyond the box";
    EXPECT_LT(rcStatic.right, 100);
}

TEST(StaticText, CharMetricsTakeHalfAgainForAVariablePitchFont)
{
    struct Case {
        const char16_t* pszFace;
        BYTE nPitch;
        bool bVariable;
    };
    const Case cases[] = {{u"Liberation Mono", FIXED_PITCH, false}, {u"Liberation Sans", VARIABLE_PITCH, true}};
    auto pShape = NewStatic(CRect(0, 0, 40, 20), CString(u"x"));
    for (const Case& c : cases) {
        CImageDC dc(40, 40);
        // Zeroed first because the copy of the face name below brings no terminator; the remaining
        // zeros end the string.
        LOGFONT lf{};
        lf.lfHeight = -20;
        lf.lfPitchAndFamily = c.nPitch;
        std::u16string_view face(c.pszFace);
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        CFont font;
        font.CreateFontIndirect(&lf);
        // GetCharMetrics measures the font selected in the DC. The old font goes back before this
        // one is destroyed at the end of the loop body.
        CFont* pOld = dc.SelectObject(&font);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        int nWidth = 0, nHeight = 0;
        pShape->GetCharMetrics(&dc, &nWidth, &nHeight);
        dc.SelectObject(pOld);
        EXPECT_EQ(nHeight, tm.tmHeight + tm.tmExternalLeading) << CString(c.pszFace).ToUtf8();
        // Multiplies before halving, in whole numbers: an average width of 11 gives 33 / 2 = 16,
        // where halving first would give 15.
        EXPECT_EQ(nWidth, c.bVariable ? 3 * tm.tmAveCharWidth / 2 : tm.tmAveCharWidth) << CString(c.pszFace).ToUtf8();
        // At a width of 1, 3 * 1 / 2 is also 1, and the two pitches could not be told apart.
        EXPECT_GT(tm.tmAveCharWidth, 1);
    }
}

TEST(StaticText, BulletToolsAreMadeAgainForANewKind)
{
    auto pShape = NewStatic(CRect(0, 0, 40, 20), CString(u"x"));
    CImageDC dc(40, 20);
    pShape->SetPropInt(P_ID_BULLET_TYPE, 1);
    pShape->DrawBullet(&dc, CRect(0, 0, 40, 20), 1, CString());
    pShape->DrawBullet(&dc, CRect(0, 0, 40, 20), 1, CString());
    EXPECT_EQ(pShape->GetBulletToolBuilds(), 1);
    // The property and the kind passed to DrawBullet change together, as they did for kind 1. The
    // colour stays the same, so the second build comes from the kind.
    pShape->SetPropInt(P_ID_BULLET_TYPE, 4);
    pShape->DrawBullet(&dc, CRect(0, 0, 40, 20), 4, CString());
    pShape->DrawBullet(&dc, CRect(0, 0, 40, 20), 4, CString());
    EXPECT_EQ(pShape->GetBulletToolBuilds(), 2);
}
