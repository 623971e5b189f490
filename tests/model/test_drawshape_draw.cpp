#include "coll.h"
#include "dc.h"
#include "drawshape_fakes.h"
#include "property/fogdiobjects.h"
#include "property/fopropvalue.h"
#include "property/fostdprops.h"
#include "proxy/visualproxy.h"
#include "shape/fopagehooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

using ShapeDraw = DrawShapeTest;

// Marks its shadow and body on the DC's call log and notes the brush the shadow got.
class MarkedShape : public CFODrawShape {
public:
    void OnDrawShadow(CDC* pDC) override
    {
        // The override paints nothing; the coordinates are a marker that the order tests look for
        // in the call log.
        pDC->MoveTo(1, 1);
        LOGBRUSH lb{};
        // Without a current brush the zeroed LOGBRUSH is kept, so colour 0 and style 0 are noted.
        if (CBrush* pBrush = pDC->GetCurrentBrush())
            pBrush->GetLogBrush(&lb);
        m_crShadowBrush = lb.lbColor;
        m_nShadowBrushStyle = static_cast<int>(lb.lbStyle);
    }
    // Two different markers, (2,2) here and (3,3) for the flat body, tell which of the two body
    // routines OnDraw chose.
    void OnDraw3d(CDC* pDC) override { pDC->MoveTo(2, 2); }
    void OnDrawFlat(CDC* pDC) override { pDC->MoveTo(3, 3); }
    // RGB() leaves the top byte zero, so this value cannot equal a real colour and means that no
    // shadow has been drawn yet.
    COLORREF m_crShadowBrush = 0xFFFFFFFF;
    int m_nShadowBrushStyle = -1;
    // These two look at the stored pointers without building anything, so a test can tell whether
    // an object is currently held.
    CFOBrushObject* GetShadowBrushObject() const { return m_pShadowBrush; }
    CFont* GetOwnFont() const { return m_pFont; }
};

// Makes the outline the later numbers rest on: 140 wide and 80 high from (10, 10) to (150, 90),
// with its middle at (80, 50). The caller owns the shape.
std::unique_ptr<MarkedShape> NewMarkedShape(const CString& strCaption)
{
    auto p = std::make_unique<MarkedShape>();
    FOPPointList points;
    points.Add(CPoint(10, 10));
    points.Add(CPoint(150, 10));
    points.Add(CPoint(150, 90));
    points.Add(CPoint(10, 90));
    p->CreateFromPoints(points, strCaption);
    // A default-built shape has its label switch at 0; it is turned on here for the tests that
    // look for the caption.
    p->SetWithLabel(1);
    return p;
}

// Position of the first call that starts with the text, or -1.
int Find(const std::vector<CString>& calls, const CString& strStart)
{
    // A logged call shorter than the wanted start is compared whole and simply does not match.
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].Left(strStart.GetLength()) == strStart)
            return static_cast<int>(i);
    return -1;
}

// Position of the first text output that contains the text, or -1. The call must begin with one of
// the two output functions, so a measuring call that mentions the same text is not taken for
// drawing.
int FindText(const std::vector<CString>& calls, const CString& strText)
{
    for (std::size_t i = 0; i < calls.size(); ++i)
        if ((calls[i].Find(u"TextOut(") == 0 || calls[i].Find(u"ExtTextOut(") == 0) && calls[i].Find(strText) >= 0)
            return static_cast<int>(i);
    return -1;
}

TEST_F(ShapeDraw, ShadowOnlyWhenBothSwitchesAreOnAndCaptionAfterBody)
{
    struct Case {
        BOOL bShadowProperty;
        BOOL bKitSwitch;
        BOOL bFlat;
    } cases[] = {
        {FALSE, TRUE, FALSE}, {TRUE, TRUE, FALSE}, {TRUE, FALSE, FALSE}, {FALSE, FALSE, TRUE}, {TRUE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bShadowProperty << c.bKitSwitch << c.bFlat);
        auto pShape = NewMarkedShape(u"Hello");
        pShape->SetPropBool(P_ID_SHADOW, c.bShadowProperty);
        pShape->SetPropBool(P_ID_FLAT, c.bFlat);
        // This switch is global, not a setting of the shape, so each case sets it before drawing.
        FOGetGlobalResources().m_bWithShadow = c.bKitSwitch;
        // A new recorder for each case, so the positions found below belong to this one draw.
        CRecordingDC dc(200, 200);
        pShape->OnDraw(&dc);
        const std::vector<CString>& calls = dc.GetCalls();
        const int nShadow = Find(calls, u"MoveTo(1,1)");
        // The marker of the expected body and that of the other one trade places with the flat
        // setting, so each case proves both that one body ran and that the other did not.
        const int nBody = Find(calls, c.bFlat ? u"MoveTo(3,3)" : u"MoveTo(2,2)");
        const int nOtherBody = Find(calls, c.bFlat ? u"MoveTo(2,2)" : u"MoveTo(3,3)");
        const int nCaption = FindText(calls, u"Hello");
        // Only the two cases with both switches on expect a shadow; one switch alone is not
        // enough.
        EXPECT_EQ(nShadow >= 0, c.bShadowProperty && c.bKitSwitch);
        ASSERT_GE(nBody, 0);
        EXPECT_LT(nOtherBody, 0);
        ASSERT_GE(nCaption, 0);
        if (nShadow >= 0) {
            // The shadow has to come first, or it would cover the body it lies behind.
            EXPECT_LT(nShadow, nBody);
        }
        // The caption comes last, as a body filled after it would hide the text.
        EXPECT_LT(nBody, nCaption);
    }
}

TEST_F(ShapeDraw, HiddenShapesDrawNothing)
{
    // The shape has a caption and two marker bodies, so a draw that ignored the visible flag would
    // leave something in the log.
    auto pShape = NewMarkedShape(u"Hello");
    const BOOL bHidden = FALSE;
    // The setter takes the flag by address, hence the named constant.
    pShape->SetVisible(&bHidden);
    CRecordingDC dc(200, 200);
    pShape->OnDraw(&dc);
    EXPECT_TRUE(dc.GetCalls().empty());
}

TEST_F(ShapeDraw, ShadowBrushComesFromTheShadowSettingsUnlessSwitchedOff)
{
    auto pShape = NewMarkedShape(CString());
    pShape->SetPropBool(P_ID_SHADOW, TRUE);
    pShape->SetPropColor(P_ID_SHADOW_COLOR, RGB(255, 0, 0));
    CImageDC dc(200, 200);
    pShape->OnDraw(&dc);
    EXPECT_EQ(pShape->m_crShadowBrush, RGB(255, 0, 0));
    pShape->SetWithShadow(0);
    // Put back to the impossible colour, since otherwise the red noted by the first draw would
    // still be there if the second draws no shadow at all.
    pShape->m_crShadowBrush = 0xFFFFFFFF;
    pShape->OnDraw(&dc);
    // Holds in two ways: either the shadow routine is not called, or it is called with a brush
    // that does not come from the shadow settings.
    EXPECT_NE(pShape->m_crShadowBrush, RGB(255, 0, 0));
}

TEST_F(ShapeDraw, PenAndBrushFromTheProperties)
{
    auto pShape = NewMarkedShape(CString());
    pShape->SetLineWidth(3);
    pShape->SetLineColor(RGB(0, 0, 255));
    pShape->SetPenStyle(PS_DASH);
    // Type 5 is a hatch or pattern, not a solid fill, so the brush below is expected in the
    // pattern colour and not in the background colour.
    pShape->SetBrushType(5);
    pShape->SetPatternColor(RGB(0, 255, 0));
    CImageDC dc(10, 10);
    pShape->GetPen(&dc);
    pShape->GetBrush(&dc);
    ASSERT_NE(pShape->GetPenObject(), nullptr);
    EXPECT_EQ(pShape->GetPenObject()->GetDesc().m_nWidth, 3);
    EXPECT_EQ(pShape->GetPenObject()->GetDesc().m_crColor, RGB(0, 0, 255));
    EXPECT_EQ(pShape->GetPenObject()->GetDesc().m_nPenStyle, static_cast<int>(PS_DASH));
    EXPECT_EQ(pShape->GetBrushObject()->GetDesc().m_nBrushType, 5);
    EXPECT_EQ(pShape->GetBrushObject()->GetDesc().m_crColor, RGB(0, 255, 0));
    // A null pen overrides the style; changing a property drops the cached object.
    pShape->SetNullPen(TRUE);
    EXPECT_EQ(pShape->GetPenObject(), nullptr);
    pShape->GetPen(&dc);
    // The dash style set earlier is still among the properties, yet the rebuilt pen is null.
    EXPECT_EQ(pShape->GetPenObject()->GetDesc().m_nPenStyle, static_cast<int>(PS_NULL));
}

// Solid, hollow and the fills above type 41 take the background colour, hatches and patterns
// the pattern colour; the shadow's fill chooses between its two colours in the same way.
TEST_F(ShapeDraw, FillColourFollowsTheFillType)
{
    // The types sit on both sides of each limit: 1 and 2, then 41 and 42. An off-by-one in either
    // comparison would change the colour of one row.
    const struct {
        int nType;
        bool bBackground;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {41, false}, {42, true}, {110, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        auto pShape = NewMarkedShape(CString());
        pShape->SetPropInt(P_ID_BURSHTYPE, c.nType);
        // Four different colours for shape and shadow, so a brush that reads the wrong property is
        // recognised. Type 2 must give (4, 5, 6) and (10, 11, 12), type 42 must give (1, 2, 3) and
        // (7, 8, 9).
        pShape->SetPropColor(P_ID_BK_COLOR, RGB(1, 2, 3));
        pShape->SetPropColor(P_ID_PATTERNCOLOR, RGB(4, 5, 6));
        pShape->SetPropInt(P_ID_SHADOW_BRUSHTYPE, c.nType);
        pShape->SetPropColor(P_ID_SHADOW_COLOR, RGB(7, 8, 9));
        pShape->SetPropColor(P_ID_SHADOW_PATTERN_COLOR, RGB(10, 11, 12));
        CImageDC dc(10, 10);
        pShape->GetBrush(&dc);
        pShape->GetShadowBrush(&dc);
        ASSERT_NE(pShape->GetBrushObject(), nullptr);
        ASSERT_NE(pShape->GetShadowBrushObject(), nullptr);
        EXPECT_EQ(pShape->GetBrushObject()->GetDesc().m_nBrushType, c.nType);
        EXPECT_EQ(pShape->GetBrushObject()->GetDesc().m_crColor, c.bBackground ? RGB(1, 2, 3) : RGB(4, 5, 6));
        EXPECT_EQ(pShape->GetShadowBrushObject()->GetDesc().m_nBrushType, c.nType);
        EXPECT_EQ(pShape->GetShadowBrushObject()->GetDesc().m_crColor, c.bBackground ? RGB(7, 8, 9) : RGB(10, 11, 12));
    }
}

// Shapes with equal lines, fills and fonts draw with one pen, one brush and (with font sharing,
// as the programs run) one font; a shape's own font goes after each draw, a shared one stays.
TEST_F(ShapeDraw, EqualDrawingObjectsAreShared)
{
    struct FontSharing {
        // The old value is read in the initialiser, before the body overwrites it. Being a guard,
        // it also restores the switch when a failed ASSERT leaves the test early.
        explicit FontSharing(BOOL bOn) : bOld(FOGetGlobalResources().m_bNTFamily) { FOGetGlobalResources().m_bNTFamily = bOn; }
        ~FontSharing() { FOGetGlobalResources().m_bNTFamily = bOld; }
        BOOL bOld;
    };
    for (BOOL bSharing : {TRUE, FALSE}) {
        SCOPED_TRACE(bSharing);
        const FontSharing sharing(bSharing);
        auto pA = NewMarkedShape(CString());
        auto pB = NewMarkedShape(CString());
        // Both shapes get identical settings through separate calls; sharing must therefore come
        // from equal descriptions and not from one shape being a copy of the other.
        for (MarkedShape* p : {pA.get(), pB.get()}) {
            p->SetLineColor(RGB(0, 0, 200));
            p->SetBrushType(5);
            p->SetPatternColor(RGB(0, 200, 0));
            p->SetPropColor(P_ID_FONT_COLOR, RGB(200, 0, 0));
            p->SetPropBool(P_ID_FONT_ITALIC, TRUE);
        }
        CImageDC dc(10, 10);
        EXPECT_EQ(pA->GetPen(&dc), pB->GetPen(&dc));
        EXPECT_EQ(pA->GetPenObject(), pB->GetPenObject());
        EXPECT_EQ(pA->GetBrush(&dc), pB->GetBrush(&dc));
        EXPECT_EQ(pA->GetBrushObject(), pB->GetBrushObject());
        CFont* pFont = pA->GetDrawFont(&dc);
        ASSERT_NE(pFont, nullptr);
        // With sharing off each shape builds its own font, so the pointers must differ although
        // the descriptions agree.
        EXPECT_EQ(pFont == pB->GetDrawFont(&dc), bSharing != FALSE);
        if (bSharing) {
            ASSERT_NE(pA->GetFontObject(), nullptr);
            EXPECT_EQ(pA->GetFontObject()->GetDesc().m_crColor, RGB(200, 0, 0));
            EXPECT_TRUE(pA->GetFontObject()->GetDesc().m_bItalic);
        }
        // The draw is what ends the life of an unshared font; the checks after it tell the two
        // modes apart.
        pA->OnDraw(&dc);
        EXPECT_EQ(pA->GetFontObject() != nullptr, bSharing != FALSE);
        // Holds in both modes: with sharing the shape has no font of its own, and without it the
        // font is given up after the draw.
        EXPECT_EQ(pA->GetOwnFont(), nullptr);
        if (bSharing) {
            // Asked just with sharing on, because otherwise pFont refers to a font the draw has
            // already let go.
            EXPECT_EQ(pA->GetDrawFont(&dc), pFont);
        }
    }
}

// The body's DC: fills above type 41 draw their background opaque; the fill's background and
// pattern colours and, with a font, the pattern colour as the text colour.
TEST_F(ShapeDraw, BodyDCTakesTheFillsColoursAndBackgroundMode)
{
    struct Case {
        const char* name;
        // The last row has type 42 but no brush and expects TRANSPARENT, so the fill type counts
        // towards the mode only while the brush is switched on.
        int nBrushType;
        BOOL bWithBrush;
        BOOL bWithFont;
        int nMode;
    } cases[] = {
        {"solid", 1, TRUE, FALSE, TRANSPARENT},   {"last hatch", 41, TRUE, FALSE, TRANSPARENT},
        {"first pattern", 42, TRUE, FALSE, OPAQUE}, {"pattern with font", 50, TRUE, TRUE, OPAQUE},
        {"font only", 42, FALSE, TRUE, TRANSPARENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pShape = NewMarkedShape(CString());
        pShape->SetBrushType(c.nBrushType);
        pShape->SetPropColor(P_ID_BK_COLOR, RGB(1, 2, 3));
        pShape->SetPatternColor(RGB(4, 5, 6));
        pShape->SetWithBrush(c.bWithBrush);
        pShape->SetWithFont(c.bWithFont);
        CImageDC dc(10, 10);
        // The DC starts in the other mode and colours.
        dc.SetBkMode(c.nMode == OPAQUE ? TRANSPARENT : OPAQUE);
        dc.SetBkColor(RGB(9, 9, 9));
        dc.SetTextColor(RGB(9, 9, 9));
        pShape->PrepareDrawDC(&dc);
        EXPECT_EQ(dc.GetBkMode(), c.nMode);
        // Without a brush the DC keeps the background colour it came with, (9, 9, 9).
        EXPECT_EQ(dc.GetBkColor(), c.bWithBrush ? RGB(1, 2, 3) : RGB(9, 9, 9));
        // Each row has a brush or a font switched on, and each expects the pattern colour as text
        // colour, the rows without a font included.
        EXPECT_EQ(dc.GetTextColor(), RGB(4, 5, 6));
        // Prepare and restore form a pair around the body; after it the caller's text colour must
        // be back.
        pShape->RestoreDrawDC(&dc);
        EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
    }
}

// The shadow's pen is null, in the pattern colour when a shadow fill type other than solid is
// set, else in the shadow colour (the button-shadow colour when none is set).
TEST_F(ShapeDraw, ShadowPenColourFollowsTheShadowFill)
{
    struct ButtonShadow {
        // A colour no other setting in this test uses, so a pen showing (7, 7, 7) can only have
        // fallen back to the button-shadow colour.
        ButtonShadow() : crOld(FOGetGlobalResources().m_crBtnShadow) { FOGetGlobalResources().m_crBtnShadow = RGB(7, 7, 7); }
        ~ButtonShadow() { FOGetGlobalResources().m_crBtnShadow = crOld; }
        COLORREF crOld;
    } shadow;
    struct Case {
        const char* name;
        // Null means that the property is never set, which is not the same as type 0: the unset
        // row uses the shadow colour, the row with 0 the pattern colour.
        const int* pnType;
        BOOL bShadowColour;
        COLORREF crPen;
    };
    // Type 0 behaves differently for pen and brush. The shadow's brush takes the shadow colour for
    // it, as the fill test shows, while the pen treats solid as the one type that keeps the shadow
    // colour.
    const int nSolid = 1, nHatch = 2, nNone = 0;
    const Case cases[] = {
        {"no type, no colour", nullptr, FALSE, RGB(7, 7, 7)}, {"no type", nullptr, TRUE, RGB(200, 0, 0)},
        {"solid", &nSolid, TRUE, RGB(200, 0, 0)},             {"hatch", &nHatch, TRUE, RGB(0, 0, 200)},
        {"hollow", &nNone, TRUE, RGB(0, 0, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pShape = NewMarkedShape(CString());
        if (c.pnType)
            pShape->SetPropInt(P_ID_SHADOW_BRUSHTYPE, *c.pnType);
        if (c.bShadowColour)
            pShape->SetPropColor(P_ID_SHADOW_COLOR, RGB(200, 0, 0));
        // Set in each row, so the rows that expect another colour also show that the pattern
        // colour was passed over.
        pShape->SetPropColor(P_ID_SHADOW_PATTERN_COLOR, RGB(0, 0, 200));
        LOGPEN lp{};
        // The pen is asked for without a DC, so building it must not depend on one.
        ASSERT_TRUE(pShape->GetShadowPen(nullptr)->GetLogPen(&lp));
        EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_NULL));
        EXPECT_EQ(lp.lopnColor, c.crPen);
    }
}

// Label text is drawn in the font colour, or in the button-shadow colour while the shape is
// disabled; the DC's text colour and background mode come back.
TEST_F(ShapeDraw, LabelTextColourShowsTheDisabledState)
{
    struct ButtonShadow {
        // Pure green as the button-shadow colour, against a red font colour, lets the pixel count
        // below tell the two states apart.
        ButtonShadow() : crOld(FOGetGlobalResources().m_crBtnShadow) { FOGetGlobalResources().m_crBtnShadow = RGB(0, 200, 0); }
        ~ButtonShadow() { FOGetGlobalResources().m_crBtnShadow = crOld; }
        COLORREF crOld;
    } shadow;
    for (BOOL bDisabled : {FALSE, TRUE}) {
        SCOPED_TRACE(bDisabled);
        auto pShape = NewMarkedShape(CString());
        pShape->SetPropColor(P_ID_FONT_COLOR, RGB(200, 0, 0));
        pShape->SetPropBool(P_ID_DISABLED, bDisabled);
        CImageDC dc(120, 60);
        dc.FillSolidRect(0, 0, 120, 60, RGB(255, 255, 255));
        CFont font;
        // The size is in tenths of a point, so this is a 24 point font.
        font.CreatePointFont(240, u"Arial", &dc);
        CFont* pOld = dc.SelectObject(&font);
        // Text colour, mode and background are all set to values the drawing must override and put
        // back. If it drew opaque, the blue background would appear around the letters.
        dc.SetTextColor(RGB(1, 1, 1));
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(0, 0, 255));
        CRect rc(0, 0, 120, 60);
        pShape->DrawLabelText(&dc, CString(u"MW"), &rc, DT_LEFT | DT_TOP | DT_SINGLELINE);
        // The font is deselected before it goes out of scope, since a GDI object must not be
        // deleted while a DC still uses it.
        dc.SelectObject(pOld);
        EXPECT_EQ(dc.GetTextColor(), RGB(1, 1, 1));
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
        // The darkest ink is in the expected colour; the background stays white (transparent).
        int nInk = 0, nRed = 0, nGreen = 0, nBlue = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x) {
                const COLORREF cr = dc.GetPixel(x, y);
                if (cr == RGB(255, 255, 255))
                    continue;
                ++nInk;
                // Each comparison adds 0 or 1. The margin of 50 leaves out greyish pixels, while a
                // half-blended red edge such as (227, 127, 127) still counts as red.
                nRed += GetRValue(cr) > GetGValue(cr) + 50;
                nGreen += GetGValue(cr) > GetRValue(cr) + 50;
                nBlue += GetBValue(cr) > GetRValue(cr) + 50 && GetBValue(cr) > GetGValue(cr) + 50;
            }
        // Without this the test for blue would also pass on an empty picture.
        ASSERT_GT(nInk, 0);
        EXPECT_EQ(nRed > 0, !bDisabled);
        EXPECT_EQ(nGreen > 0, bDisabled != FALSE);
        EXPECT_EQ(nBlue, 0);
    }
}

TEST_F(ShapeDraw, BoundsFollowTheOutlineAndTellThePage)
{
    // Page and canvas are declared before the shape, so they are destroyed after it and the
    // pointers it holds stay valid throughout.
    FakePage page;
    FakeCanvas canvas;
    auto pShape = NewMarkedShape(CString());
    pShape->SetModel(&page);
    pShape->SetView(&canvas);
    pShape->OffsetPosition(20, 0);
    // The outline ran from x = 10 to 150 and moves by 20, giving 30 to 170; top and bottom stay.
    EXPECT_EQ(pShape->GetBoundRect(), CRect(30, 10, 170, 90));
    // One move must report changed bounds exactly once, while repaint requests and move notices
    // may come more often.
    EXPECT_EQ(page.m_nBoundsChanged, 1);
    EXPECT_GE(page.m_nInvalidations, 1);
    EXPECT_GE(canvas.m_nMoved, 1);
    pShape->Invalidate();
    ASSERT_EQ(canvas.m_invalidShapeRects.size(), 1u);
    EXPECT_EQ(canvas.m_invalidShapeRects[0], pShape->GetNormalRect());
    pShape->InvalidateRect(CRect(0, 0, 10, 10));
    ASSERT_EQ(canvas.m_logRects.size(), 1u);
    // The rectangle reaches the canvas grown by 2 units on each side.
    EXPECT_EQ(canvas.m_logRects[0], CRect(-2, -2, 12, 12));
}

TEST_F(ShapeDraw, RotationHandleLiesAboveTheFrameInDesignMode)
{
    FakePage page;
    page.m_bDesignMode = TRUE;
    auto pShape = NewMarkedShape(CString());
    pShape->SetFrameHandles(TRUE);
    pShape->SetModel(&page);
    CPoint pt;
    ASSERT_TRUE(pShape->CalcRotateHandlePoint(pt));
    // The middle of the top edge is x = (10 + 150) / 2 = 80, and the handle stands 14 units above
    // the top at 10.
    EXPECT_EQ(pt, CPoint(80, 10 - 14));
    ASSERT_TRUE(pShape->GetRotateHandlePoint(pt));
    EXPECT_EQ(pt, CPoint(80, -4));
    // Protecting a shape against rotation takes its handle away, although frame handles and design
    // mode are still on.
    ASSERT_TRUE(pShape->SetPropBool(P_ID_ROTATEPROTECT, TRUE));
    EXPECT_FALSE(pShape->CalcRotateHandlePoint(pt));
    page.m_bDesignMode = FALSE;
    EXPECT_FALSE(pShape->GetRotateHandlePoint(pt));
}

// The handle kept between two asks is worked out again when the page's handle distance changes
// or the shape's bounds were rebuilt by a move, turn, mirror or scale.
TEST_F(ShapeDraw, KeptRotationHandleFollowsThePageDistanceAndEveryGeometryChange)
{
    FakePage page;
    page.m_bDesignMode = TRUE;
    auto pShape = NewMarkedShape(CString());
    pShape->SetFrameHandles(TRUE);
    pShape->SetModel(&page);
    CPoint pt;
    ASSERT_TRUE(pShape->GetRotateHandlePoint(pt));
    ASSERT_EQ(pt, CPoint(80, -4));
    const struct {
        const char* name;
        // One signature serves both kinds of change: two cases capture the page and alter its
        // distance, the others alter the shape they are given.
        std::function<void(CFODrawShape&)> change;
    } cases[] = {
        {"a longer handle", [&](CFODrawShape&) { page.m_nRotateDistance = 30; }},
        {"moved", [](CFODrawShape& s) { s.OffsetShape(5, 7); }},
        {"turned", [](CFODrawShape& s) { s.Rotate(450); }},
        {"mirrored", [](CFODrawShape& s) { s.MirrorAroundLine(CPoint(0, 0), CPoint(100, 0)); }},
        {"scaled", [](CFODrawShape& s) { s.ScaleFromCenter(2, 2); }},
        {"a shorter handle", [&](CFODrawShape&) { page.m_nRotateDistance = 10; }},
    };
    // The same shape goes through all cases, so the changes add up and each starts from the handle
    // left by the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPoint before = pt;
        c.change(*pShape);
        ASSERT_TRUE(pShape->GetRotateHandlePoint(pt));
        CPoint fresh;
        // The direct calculation is the yardstick for the kept point returned by
        // GetRotateHandlePoint.
        ASSERT_TRUE(pShape->CalcRotateHandlePoint(fresh));
        EXPECT_EQ(pt, fresh);
        // Makes sure that the change really moved the handle, because a stale point could
        // otherwise pass unnoticed. A distance of 30, for example, takes it from (80, -4) to (80,
        // -20).
        EXPECT_NE(pt, before);
    }
}

// The handle follows the shape's transform, and the turned handle is the handle turned about the
// given centre whatever transform the shape has.
TEST_F(ShapeDraw, RotationHandleFollowsTheTransformAndTurnsAboutTheCentre)
{
    // A quarter turn carries a handle above the centre to the right of it by the same distance. In
    // the plain case (80, -4) lies 54 above (80, 50) and arrives at (134, 50); in the scaled case
    // 94 above (150, 90) becomes (244, 90).
    struct Case {
        const char* name;
        std::function<void(CFODrawShape&)> prepare;
        BOOL bHandle;
        CPoint handle;
        CPoint centre;   // turned about
        CPoint turned;   // the handle after a quarter turn (900 tenths)
    } cases[] = {
        {"plain", [](CFODrawShape&) {}, TRUE, CPoint(80, -4), CPoint(80, 50), CPoint(134, 50)},
        {"moved", [](CFODrawShape& s) { s.OffsetPosition(100, 100); }, TRUE, CPoint(180, 96), CPoint(180, 150),
         CPoint(234, 150)},
        {"scaled twice", [](CFODrawShape& s) { s.SetPosition(CRect(10, 10, 290, 170)); }, TRUE, CPoint(150, -4),
         CPoint(150, 90), CPoint(244, 90)},
        // A centre less than 4 below the top puts the handle's foot 4 above the centre.
        {"centre near the top",
         [](CFODrawShape& s) {
             // Both the current and the base point of the centre are set, so that they agree. The
             // foot is then at 12 - 4 = 8 and the handle at 8 - 14 = -6.
             s.SetAnchor(CFODrawShape::kAnchorCenter, 0, CPoint(80, 12));
             s.SetAnchor(CFODrawShape::kAnchorCenter, 1, CPoint(80, 12));
         },
         TRUE, CPoint(80, -6), CPoint(80, 12), CPoint(98, 12)},
        {"no frame handles", [](CFODrawShape& s) { s.SetFrameHandles(FALSE); }, FALSE, CPoint(), CPoint(80, 50),
         CPoint(-1, -1)},
        // Turned an eighth: the foot maps to (108, 22); the step of 14 along the diagonal is cut
        // toward zero to 9 on each axis.
        {"turned an eighth", [](CFODrawShape& s) { s.Rotate(450); }, TRUE, CPoint(117, 13), CPoint(80, 50),
         CPoint(117, 87)},
        {"centre at the origin",
         [](CFODrawShape& s) {
             // A rotation centre at (0, 0) yields no handle at all, so this row expects failure.
             s.SetAnchor(CFODrawShape::kAnchorCenter, 0, CPoint(0, 0));
             s.SetAnchor(CFODrawShape::kAnchorCenter, 1, CPoint(0, 0));
         },
         FALSE, CPoint(), CPoint(80, 50), CPoint(-1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No page is attached, so CalcRotateHandlePoint has to work without one.
        auto pShape = NewMarkedShape(CString());
        pShape->SetFrameHandles(TRUE);
        c.prepare(*pShape);
        CPoint pt;
        ASSERT_EQ(pShape->CalcRotateHandlePoint(pt), c.bHandle);
        if (c.bHandle)
            EXPECT_EQ(pt, c.handle);
        // Starts at a point no row expects, so the (-1, -1) of the failing rows must have been
        // written by the call.
        CPoint turned(5, 5);
        EXPECT_EQ(pShape->GetRotatedHandlePoint(turned, 900, c.centre.x, c.centre.y), c.bHandle);
        EXPECT_EQ(turned, c.turned);
        if (c.bHandle) {
            // A turn by zero has to give the plain handle back without rounding it away.
            EXPECT_TRUE(pShape->GetRotatedHandlePoint(turned, 0, c.centre.x, c.centre.y));
            EXPECT_EQ(turned, c.handle);
        }
    }
}

// The hover cursor by type: the stock arrow, four cursors of the program, or, for another
// type, the one the shape had. It becomes the current cursor at once on a canvas unless it is
// already; the cursor object keeps the type.
namespace HoverCursor {
std::vector<HANDLE> g_set;
// The test sets this by hand; Set() does not update it, so the test alone decides which cursor
// counts as being in use.
HANDLE g_current = nullptr;
// Packs number and stock flag into one handle, so a right number loaded with the wrong flag is
// noticed: 28251 from the program gives 56502, and 32512 as stock gives 65025. Nothing real is
// loaded.
HANDLE Load(UINT nId, BOOL bStock) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(nId * 2 + (bStock ? 1 : 0))); }
HANDLE Current() { return g_current; }
void Set(HANDLE h) { g_set.push_back(h); }
}  // namespace HoverCursor

TEST_F(ShapeDraw, HoverCursorByType)
{
    FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    hooks.pfnLoadCursor = &HoverCursor::Load;
    hooks.pfnGetCursor = &HoverCursor::Current;
    hooks.pfnSetCursor = &HoverCursor::Set;
    struct Case {
        int nType;
        UINT nId;
        BOOL bStock;
    } cases[] = {{0, 32512, TRUE}, {1, 28356, FALSE}, {2, 28251, FALSE}, {3, 28354, FALSE}, {4, 28303, FALSE}};
    FakeCanvas canvas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        auto pShape = NewMarkedShape(CString());
        // A new shape holds just its name and caption properties, so the cursor properties that
        // keep the type have to be added first.
        ASSERT_TRUE(pShape->AddPropertyTake(new CFOCursorProperties));
        pShape->SetView(&canvas);
        HoverCursor::g_set.clear();
        // With no cursor in use, the loaded one differs from the current one and must be set.
        HoverCursor::g_current = nullptr;
        pShape->SetCursorType(c.nType);
        const HANDLE h = HoverCursor::Load(c.nId, c.bStock);
        EXPECT_EQ(pShape->GetHoverCursor(), h);
        // Exactly one call with the right handle; setting the cursor twice would fail as well.
        EXPECT_EQ(HoverCursor::g_set, std::vector<HANDLE>{h});
        FOPPropertyValue value;
        ASSERT_TRUE(pShape->GetCursorProperties()->GetPropValue(value, P_ID_CURSOR_TYPE));
        EXPECT_EQ(value.m_nValue, c.nType);
        // Another type leaves the cursor; the one in use is not set again.
        HoverCursor::g_set.clear();
        HoverCursor::g_current = h;
        // Type 5 is outside the known range of 0 to 4, so the handle of the earlier type must
        // survive it.
        pShape->SetCursorType(5);
        EXPECT_EQ(pShape->GetHoverCursor(), h);
        // Returning to the known type finds its cursor already in use, so neither this call nor
        // the one before may set it.
        pShape->SetCursorType(c.nType);
        EXPECT_TRUE(HoverCursor::g_set.empty());
        pShape->SetView(nullptr);
    }
}

// Notes the box the tab order is drawn in.
class LabelBoxProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(LabelBoxProxy)
public:
    void DrawLabelBox(CDC* pDC, const RECT& rect, const COLORREF* pcrFill, const CString& strText) override
    {
        // Noted in statics because the proxy is installed by its runtime class, which leaves the
        // test without a pointer to the instance.
        s_rect = rect;
        // A missing fill is noted as a value that RGB() cannot produce, so it is not mistaken for
        // black.
        s_crFill = pcrFill ? *pcrFill : 0xFFFFFFFF;
        // The base class still draws the box, so this proxy changes nothing in the output.
        CFOPVisualProxy::DrawLabelBox(pDC, rect, pcrFill, strText);
    }
    static inline CRect s_rect;
    static inline COLORREF s_crFill = 0;
};
IMPLEMENT_DYNCREATE(LabelBoxProxy, CFOPVisualProxy)

TEST_F(ShapeDraw, TabOrderBoxAtTheTopLeft)
{
    auto pShape = NewMarkedShape(CString());
    pShape->SetTabOrder(7);
    CRecordingDC dc(200, 200);
    pShape->DrawTabOrder(&dc);
    const std::vector<CString>& calls = dc.GetCalls();
    // The quotation marks are part of the logged call, so this finds the text 7 itself and not a
    // coordinate that contains the digit.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const CString& s) { return s.Find(u"\"7\"") >= 0; }));

    // Six units up and left of the shape, as wide and high as the text or four thirds of the
    // handle size (8 without a page), whichever is more, in dark blue.
    struct ProxyGuard {
        ProxyGuard() { FOSetVisualProxy(RUNTIME_CLASS(LabelBoxProxy)); }
        // Puts the standard proxy back even when an ASSERT ends the test early; otherwise later
        // tests would draw through this one.
        ~ProxyGuard() { FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy)); }
    } proxy;
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(300, u"Arial", &dc));
    // The expected size is measured with this font, so the box has to be sized with whatever font
    // the DC has selected.
    CFont* pOld = dc.SelectObject(&font);
    FakePage page;
    page.m_nHandleSize = 60;
    // The least side is four thirds of the handle size in whole numbers: 8 gives 10, and 60 gives
    // 80. The second order is too large for a signed int and would come out negative if it were
    // formatted as one.
    const struct {
        UINT nTabOrder;
        FakePage* pPage;
        int nSide;
    } cases[] = {{7, nullptr, 10}, {4000000000u, nullptr, 10}, {7, &page, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nTabOrder);
        pShape->SetModel(c.pPage);
        pShape->SetTabOrder(c.nTabOrder);
        pShape->DrawTabOrder(&dc);
        CString strText;
        strText.Format(u"%u", c.nTabOrder);
        const CSize sz = dc.GetTextExtent(strText);
        const CRect rc = pShape->GetPositionRect();
        // The shape starts at (10, 10), so the box starts at (4, 4). Width and height are chosen
        // separately: a long number widens the box without making it taller.
        EXPECT_EQ(LabelBoxProxy::s_rect, CRect(rc.left - 6, rc.top - 6, rc.left - 6 + std::max<int>(sz.cx, c.nSide),
                                               rc.top - 6 + std::max<int>(sz.cy, c.nSide)));
        // A COLORREF keeps blue in its third byte, so this is blue 128 with no red or green.
        EXPECT_EQ(LabelBoxProxy::s_crFill, 0x800000u);
    }
    // The page is declared after the shape and is destroyed first, so the shape must let go of it
    // here.
    pShape->SetModel(nullptr);
    dc.SelectObject(pOld);
}

}  // namespace

namespace {

// A proxy that notes what a fill hands over.
class NotingProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(NotingProxy)
public:
    // -1 lies outside the range of a byte and stands for a call without an opacity.
    void SetDrawAlpha(const BYTE* pAlpha) override { s_nAlpha = pAlpha ? *pAlpha : -1; }
    FOPGradient& SetCustomGradient(const FOPGradient& gradient) override
    {
        s_gradient = gradient;
        ++s_nGradients;
        // The base class supplies the reference the caller is given, so the call is counted and
        // still carried out.
        return CFOPVisualProxy::SetCustomGradient(gradient);
    }
    void FillPolygon(CDC*, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2, UINT nFillType,
                     CBrush*) override
    {
        // The points are copied because the array belongs to the caller and may be gone when the
        // test looks. Nothing is painted.
        s_points.assign(pPoints, pPoints + nCount);
        s_crColor1 = crColor1;
        s_crColor2 = crColor2;
        s_nFillType = nFillType;
    }
    void FillPolygonOffset(CDC*, POINT* pPoints, int nCount, COLORREF, COLORREF, UINT, int dx, int dy,
                           CBrush*) override
    {
        s_points.assign(pPoints, pPoints + nCount);
        // The offset is noted apart from the points, so the test can see it before anything is
        // shifted.
        s_nDx = dx;
        s_nDy = dy;
    }

    static inline int s_nAlpha = -1;
    static inline int s_nGradients = 0;
    static inline FOPGradient s_gradient;
    static inline std::vector<POINT> s_points;
    static inline COLORREF s_crColor1 = 0, s_crColor2 = 0;
    static inline UINT s_nFillType = 0;
    static inline int s_nDx = 0, s_nDy = 0;
};
IMPLEMENT_DYNCREATE(NotingProxy, CFOPVisualProxy)

class ShapeFill : public DrawShapeTest {
protected:
    void SetUp() override
    {
        DrawShapeTest::SetUp();
        // A fatal failure here keeps the test body from running, which would otherwise read notes
        // that no proxy had written.
        ASSERT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(NotingProxy)));
        NotingProxy::s_nGradients = 0;
    }
    void TearDown() override
    {
        // The standard proxy returns before the fixture is taken down, in the reverse of the order
        // used in SetUp.
        FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
        DrawShapeTest::TearDown();
    }
};

TEST_F(ShapeFill, FillsHandTheGradientAndOpacityToTheProxy)
{
    auto pShape = NewMarkedShape(CString());
    CImageDC dc(200, 200);
    pShape->FillRectAsPolygon(&dc, CRect(10, 20, 110, 70), RGB(1, 2, 3), RGB(4, 5, 6), 1);
    // No transparency has been set on this shape, and the proxy is told full opacity.
    EXPECT_EQ(NotingProxy::s_nAlpha, 255);
    // A solid fill needs no gradient, so none may be handed over.
    EXPECT_EQ(NotingProxy::s_nGradients, 0);
    ASSERT_EQ(NotingProxy::s_points.size(), 4u);
    // Points 1 and 3 fix the direction of the outline: top right second, bottom left last, hence
    // clockwise on the screen from the top left.
    EXPECT_EQ(CPoint(NotingProxy::s_points[1]), CPoint(110, 20));
    EXPECT_EQ(CPoint(NotingProxy::s_points[3]), CPoint(10, 70));
    EXPECT_EQ(NotingProxy::s_crColor1, RGB(1, 2, 3));
    EXPECT_EQ(NotingProxy::s_nFillType, 1u);

    pShape->SetBrushType(110);
    pShape->SetPropInt(P_ID_GRADIENT_TYPE, 2);
    pShape->SetPropInt(P_ID_GRADIENT_ANGLE, 450);
    pShape->SetPropInt(P_ID_GRADIENT_BORDER, 10);
    pShape->SetPropInt(P_ID_GRADIENT_CENTERX, 20);
    pShape->SetPropInt(P_ID_GRADIENT_CENTERY, 30);
    pShape->SetPropInt(P_ID_TRANSPARENTVALUE, 300);
    const POINT pts[3] = {{0, 0}, {10, 0}, {0, 10}};
    pShape->FillPolygon(&dc, pts, 3, 0, 0, 110);
    // The opacity travels as one byte, so 300 arrives as 300 - 256 = 44.
    EXPECT_EQ(NotingProxy::s_nAlpha, 300 & 0xFF);
    // Type 110 is a gradient fill, so its settings must reach the proxy once for the one polygon.
    ASSERT_EQ(NotingProxy::s_nGradients, 1);
    EXPECT_EQ(NotingProxy::s_gradient.GetStyle(), 2);
    EXPECT_EQ(NotingProxy::s_gradient.GetAngle(), 450);
    EXPECT_EQ(NotingProxy::s_gradient.GetBorder(), 10);
    EXPECT_EQ(NotingProxy::s_gradient.GetOffsetX(), 20);
    EXPECT_EQ(NotingProxy::s_gradient.GetOffsetY(), 30);
}

TEST_F(ShapeFill, ShadowsLeaveTheCallersPoints)
{
    auto pShape = NewMarkedShape(CString());
    pShape->SetPropInt(P_ID_SHADOW_OFFSETX, 5);
    // A negative offset moves the shadow up, so the sign has to survive on the way to the proxy.
    pShape->SetPropInt(P_ID_SHADOW_OFFSETY, -3);
    CImageDC dc(200, 200);
    // The proxy takes the points of an offset fill as a writable array, while these are const;
    // DrawShadowPolygon must leave them as they are.
    const POINT pts[3] = {{0, 0}, {10, 0}, {0, 10}};
    pShape->DrawShadowPolygon(&dc, pts, 3);
    EXPECT_EQ(NotingProxy::s_nDx, 5);
    EXPECT_EQ(NotingProxy::s_nDy, -3);
    EXPECT_EQ(pts[1].x, 10);
    EXPECT_EQ(pts[1].y, 0);
}

}  // namespace
