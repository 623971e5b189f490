// Scroll bars, the slider, the progress bar, the separator and the pixel ellipses: thumb and bar
// positions between the minimum and the maximum, values from presses, steps, looks and records.
#include "archive.h"
#include "file.h"
#include "forms/fobarshapes.h"
#include "forms/fopanelshapes.h"
#include "forms_support.h"
#include "page/fodatamodel.h"
#include "property/foregistry.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

// A namespace of its own: the test files are compiled together in batches.
namespace form_bars {

template <class T>
using Ptr = FormPtr<T>;

template <class T>
Ptr<T> Make(const CRect& rc, const CString& strCaption = CString())
{
    return MakeForm<T>(rc, strCaption);
}

// The slider 100 wide at the left edge, with its range.
Ptr<CFOSliderShape> Slider(double dMin, double dMax, int nValue)
{
    auto slider = Make<CFOSliderShape>(CRect(0, 0, 100, 30));
    slider->SetPropDouble(P_ID_EXT_MINVALUE, dMin);
    slider->SetPropDouble(P_ID_EXT_MAXVALUE, dMax);
    const UINT n = static_cast<UINT>(nValue);
    slider->SetValueInt(&n);
    return slider;
}

int ThumbCentre(CFOSliderShape* pSlider)
{
    CImageDC dc(120, 40);
    pSlider->OnDraw(&dc);
    return pSlider->GetThumbRect().CenterPoint().x;
}

class LabelCapture : public CFOProgressCtrlShape {
public:
    std::vector<CString> texts;
    void DrawLabelText(CDC* pDC, const CString& strText, CRect* pRect, UINT nFormat) override
    {
        texts.push_back(strText);
        CFOProgressCtrlShape::DrawLabelText(pDC, strText, pRect, nFormat);
    }
};

TEST(FormSlider, ThumbStandsAtTheValueBetweenMinimumAndMaximum)
{
    struct Case {
        double dMin, dMax;
        int nValue;
        int nCentre;
    };
    const Case cases[] = {
        {0, 100, 50, 50},    // 8 + 50 x 84 / 100
        {0, 100, 0, 8},      // the left end of the track
        {0, 100, 100, 92},   // its right end
        {50, 150, 150, 92},  // the maximum stays on the track
        {50, 150, 50, 8},    // and the minimum at its left end
        {50, 150, 200, 92},  // beyond the maximum: clamped
        {10, 10, 10, 8},     // no range: drawn at the left end, nothing divided by zero
    };
    for (const Case& c : cases) {
        auto slider = Slider(c.dMin, c.dMax, c.nValue);
        EXPECT_EQ(ThumbCentre(slider.get()), c.nCentre) << c.dMin << ".." << c.dMax << " at " << c.nValue;
    }
}

TEST(FormSlider, PressesSetTheValueWithTheStep)
{
    struct Case {
        double dMin, dMax;
        BOOL bStep;
        double dStep;
        int x;
        double dValue;
    };
    const Case cases[] = {
        {0, 100, TRUE, 10, 48, 40},     // 47.6 snapped down to the step
        {0, 100, FALSE, 10, 48, 47},    // without the step, truncated
        {0, 100, TRUE, 30, 100, 100},   // the maximum is not snapped
        {0, 100, TRUE, 30, 0, 0},       // nor the minimum
        {50, 150, FALSE, 1, 0, 50},     // the left end is the minimum
        {50, 150, TRUE, 25, 60, 100},   // 50 + 61.9, snapped from the minimum
        {10, 10, FALSE, 1, 60, 10},     // no range
    };
    for (const Case& c : cases) {
        auto slider = Slider(c.dMin, c.dMax, static_cast<int>(c.dMin));
        slider->SetPropBool(P_ID_ENABLE_GAUGE_STEP, c.bStep);
        slider->SetPropDouble(P_ID_GAUGE_STEP_VALUE, c.dStep);
        double dStart = 77.0;
        slider->SetValue(&dStart);
        slider->OnLButtonUp(0, CPoint(c.x, 15));
        EXPECT_EQ(slider->GetValueInt(), static_cast<int>(c.dValue)) << c.dMin << ".." << c.dMax << " at " << c.x;
    }
}

TEST(FormSlider, DragsOnlyFromTheThumbAndGrowsToItsMinimum)
{
    auto slider = Slider(0, 100, 50);
    RecordingCanvas canvas;
    slider->SetView(&canvas);
    // Before its first drawing the thumb is nowhere: a press cannot start a drag.
    slider->OnLButtonDown(0, CPoint(50, 15));
    EXPECT_FALSE(slider->IsDragging());
    ThumbCentre(slider.get());
    slider->OnLButtonDown(0, CPoint(20, 15));
    EXPECT_FALSE(slider->IsDragging());
    slider->OnMouseMove(0, CPoint(30, 15));
    EXPECT_TRUE(canvas.values.empty());
    slider->OnLButtonDown(0, CPoint(50, 15));
    ASSERT_TRUE(slider->IsDragging());
    slider->OnMouseMove(0, CPoint(71, 15));  // 63 x 100 / 84
    ASSERT_EQ(canvas.values.size(), 1u);
    EXPECT_EQ(canvas.values[0], 75.0);
    slider->OnMouseLeave();
    EXPECT_FALSE(slider->IsDragging());
    // A copy never starts dragging.
    slider->OnLButtonDown(0, CPoint(50, 15));
    Ptr<CFOSliderShape> copy(static_cast<CFOSliderShape*>(slider->Copy()));
    copy->AddRef();
    EXPECT_FALSE(copy->IsDragging());
    // Drags can be turned off: then neither a press nor the release sets anything.
    slider->SetPropBool(P_ID_ENABLE_DRAG, FALSE);
    canvas.values.clear();
    slider->OnLButtonUp(0, CPoint(10, 15));
    EXPECT_TRUE(canvas.values.empty());

    // Drawn, a slider lower than 24 or narrower than 60 grows to that size, its corners with it.
    struct Size {
        CRect rc, grown;
    };
    for (const Size c : {Size{CRect(10, 10, 40, 30), CRect(10, 10, 70, 34)},
                         Size{CRect(10, 10, 110, 33), CRect(10, 10, 110, 34)},
                         Size{CRect(10, 10, 110, 34), CRect(10, 10, 110, 34)},
                         Size{CRect(10, 10, 69, 40), CRect(10, 10, 70, 40)},
                         Size{CRect(10, 10, 70, 40), CRect(10, 10, 70, 40)}}) {
        auto small = Make<CFOSliderShape>(c.rc);
        CImageDC dc(130, 60);
        small->OnDraw(&dc);
        CRect rc = small->GetNormalBoundRect();
        rc.NormalizeRect();
        EXPECT_EQ(rc, c.grown) << c.rc.Width() << "x" << c.rc.Height();
        const POINT* pt = small->GetPointArray();
        EXPECT_EQ(CPoint(pt[1]), CPoint(c.grown.right, c.grown.top));
        EXPECT_EQ(CPoint(pt[2]), c.grown.BottomRight());
        EXPECT_EQ(CPoint(pt[3]), CPoint(c.grown.left, c.grown.bottom));
    }
}

TEST(FormSlider, APressMovesAValueTextFromARecordEvenWhereTheOldNumberStood)
{
    // Records and shared values write the value text alone; the number set by the last press
    // stays behind it.
    struct Case {
        int xBefore;             // the press before the record (-1: none)
        const char16_t* pszRecord;
        int x;                   // the press after it
        int nValue;
        bool bReported;
    };
    const Case cases[] = {
        {-1, u"70", 0, 0, true},    // the number 0 of a new slider
        {50, u"20", 50, 50, true},  // the place of the press before
        {-1, u"Text", 0, 0, false}, // a text that reads as 0 already shows 0
        {50, u"50", 50, 50, false}, // nor does one that shows the value pressed
    };
    for (const Case& c : cases) {
        auto slider = Slider(0, 100, 0);
        RecordingCanvas canvas;
        slider->SetView(&canvas);
        if (c.xBefore >= 0)
            slider->OnLButtonUp(0, CPoint(c.xBefore, 15));
        slider->SetValueText(c.pszRecord);
        canvas.values.clear();
        slider->OnLButtonUp(0, CPoint(c.x, 15));
        EXPECT_EQ(slider->GetValueInt(), c.nValue) << CString(c.pszRecord).ToUtf8();
        EXPECT_EQ(!canvas.values.empty(), c.bReported) << CString(c.pszRecord).ToUtf8();
        EXPECT_EQ(ThumbCentre(slider.get()), 8 + c.nValue * 84 / 100);
    }
}

TEST(FormSlider, CaptionIsTheValue)
{
    auto slider = Slider(0, 100, 0);
    slider->SetCaption(u"42.9");
    CString strCaption;
    slider->GetCaption(strCaption);
    EXPECT_EQ(strCaption, CString(u"42"));
    EXPECT_EQ(slider->GetValueInt(), 42);
}

TEST(FormProgress, BarFillsToTheValueAndShowsIt)
{
    struct Case {
        double dMin, dMax;
        int nValue;
        int nRight;  // first column right of the navy bar
    };
    // Bar area (2, 2, 98, 18) in the flat look.
    const Case cases[] = {{0, 100, 60, 59}, {50, 150, 150, 98}, {50, 150, 50, 2}, {20, 20, 20, 2}};
    for (const Case& c : cases) {
        auto* p = new LabelCapture;
        p->AddRef();
        Ptr<LabelCapture> bar(p);
        bar->Create(CRect(0, 0, 100, 20));
        bar->SetPropBool(P_ID_FLAT, TRUE);
        bar->SetPropDouble(P_ID_EXT_MINVALUE, c.dMin);
        bar->SetPropDouble(P_ID_EXT_MAXVALUE, c.dMax);
        const UINT n = static_cast<UINT>(c.nValue);
        bar->SetValueInt(&n);
        CImageDC dc(110, 30);
        bar->OnDraw(&dc);
        if (c.nRight > 2) {
            EXPECT_EQ(PixelAt(dc, c.nRight - 1, 4), COLORREF(0x800000)) << c.nValue;
        }
        EXPECT_NE(PixelAt(dc, c.nRight, 4), COLORREF(0x800000)) << c.nValue;
        ASSERT_EQ(bar->texts.size(), 1u);  // the value; no caption label
        CString strValue;
        strValue.Format(u"%d", c.nValue);
        EXPECT_EQ(bar->texts[0], strValue);
    }
    // A new bar shows 60.
    auto fresh = Make<CFOProgressCtrlShape>(CRect(0, 0, 100, 20));
    EXPECT_EQ(fresh->GetValueText(), CString(u"60"));
}

TEST(FormSeparator, EtchedLineFollowsTheShape)
{
    const COLORREF crShadow = FOGetGlobalResources().GetSysColor(COLOR_BTNSHADOW);
    auto tall = Make<CFOSeparatorShape>(CRect(10, 10, 20, 110));
    CImageDC dc(130, 130);
    dc.FillSolidRect(CRect(0, 0, 130, 130), RGB(0, 255, 0));
    tall->OnDraw(&dc);
    EXPECT_EQ(PixelAt(dc, 15, 50), crShadow);
    EXPECT_EQ(PixelAt(dc, 14, 50), COLORREF(RGB(0, 255, 0)));

    auto wide = Make<CFOSeparatorShape>(CRect(10, 10, 110, 20));
    CImageDC dc2(130, 30);
    dc2.FillSolidRect(CRect(0, 0, 130, 30), RGB(0, 255, 0));
    wide->OnDraw(&dc2);
    EXPECT_EQ(PixelAt(dc2, 60, 15), crShadow);
    EXPECT_EQ(PixelAt(dc2, 60, 14), COLORREF(RGB(0, 255, 0)));
    // The outline is the open top edge.
    FOPSimpleCompositePolygon polygons;
    wide->GetOutlinePolygon(polygons);
    EXPECT_EQ(polygons.GetCount(), 1);
}

TEST(FormScrollBar, ButtonsAtBothEndsAndNoRecordOfTheirOwn)
{
    const COLORREF crFace = FOGetGlobalResources().GetSysColor(COLOR_BTNFACE);
    auto vert = Make<CFOVertScrollBarShape>(CRect(0, 0, 20, 100));
    CImageDC dc(30, 110);
    vert->OnDraw(&dc);
    EXPECT_EQ(PixelAt(dc, 3, 3), crFace);
    EXPECT_EQ(PixelAt(dc, 3, 97), crFace);
    EXPECT_EQ(PixelAt(dc, 10, 50), COLORREF(0xDEDEDE));
    EXPECT_EQ(PixelAt(dc, 10, 10), COLORREF(0));  // the up arrow's tip row
    auto horz = Make<CFOHorzScrollBarShape>(CRect(0, 0, 100, 20));
    CImageDC dc2(110, 30);
    horz->OnDraw(&dc2);
    EXPECT_EQ(PixelAt(dc2, 3, 3), crFace);
    EXPECT_EQ(PixelAt(dc2, 97, 3), crFace);
    EXPECT_EQ(PixelAt(dc2, 50, 10), COLORREF(0xDEDEDE));
}

// Scroll bars, separator and the static panels.
TEST(FormBarOutline, PositionFollowsThePointsAndThePageDrawsTheMovedShape)
{
    struct Case {
        CFODrawShape* (*make)();
        CRect rc;
        CPoint inside;  // a point the shape paints after the move
    };
    const Case cases[] = {
        {[]() -> CFODrawShape* { return new CFOVertScrollBarShape; }, CRect(0, 0, 20, 100), CPoint(210, 200)},
        {[]() -> CFODrawShape* { return new CFOHorzScrollBarShape; }, CRect(0, 0, 100, 20), CPoint(250, 160)},
        {[]() -> CFODrawShape* { return new CFOSeparatorShape; }, CRect(0, 0, 100, 10), CPoint(250, 155)},
        {[]() -> CFODrawShape* { return new CFOStaticRectShape; }, CRect(0, 0, 100, 40), CPoint(250, 170)},
        {[]() -> CFODrawShape* { return new CFOFrameShape; }, CRect(0, 0, 100, 40), CPoint(201, 175)},
    };
    for (const Case& c : cases) {
        CFODataModel page;
        CFODrawShape* p = c.make();
        p->Create(c.rc);
        ASSERT_TRUE(page.AddShape(p));
        SCOPED_TRACE(p->GetRuntimeClass()->m_lpszClassName);
        p->OffsetPosition(200, 150);
        p->UpdateBounds();
        p->UpdateBounds();
        const CRect rc = p->GetNormalRect();
        EXPECT_EQ(rc.TopLeft(), CPoint(200, 150));
        EXPECT_EQ(rc.Size(), CSize(c.rc.Width() + 1, c.rc.Height() + 1));
        // A region of the page away from where the shape was made.
        CImageDC dc(400, 300);
        dc.FillSolidRect(CRect(0, 0, 400, 300), RGB(0, 255, 0));
        page.DrawShapesInRectPrint(&dc, CRect(150, 100, 400, 300));
        EXPECT_NE(PixelAt(dc, c.inside.x, c.inside.y), COLORREF(RGB(0, 255, 0)));
    }
}

TEST(FormBarLooks, FlatAndThreeDLooksMatchTheirReferences)
{
    for (const BOOL bFlat : {TRUE, FALSE}) {
        CImageDC dc(240, 120);
        dc.FillSolidRect(CRect(0, 0, 240, 120), RGB(255, 255, 255));
        std::vector<Ptr<CFODrawShape>> shapes;
        shapes.emplace_back(Make<CFOVertScrollBarShape>(CRect(4, 4, 24, 112)));
        shapes.emplace_back(Make<CFOHorzScrollBarShape>(CRect(32, 4, 232, 24)));
        auto slider = Make<CFOSliderShape>(CRect(32, 30, 232, 60));
        const UINT nValue = 30;
        slider->SetValueInt(&nValue);
        shapes.emplace_back(std::move(slider));
        shapes.emplace_back(Make<CFOProgressCtrlShape>(CRect(32, 66, 232, 86)).release());
        shapes.emplace_back(Make<CFOSeparatorShape>(CRect(32, 92, 232, 112), u"Group"));
        for (auto& shape : shapes) {
            shape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
            shape->SetPropBool(P_ID_FLAT, bFlat);
            shape->OnDraw(&dc);
        }
        ExpectMatchesReference(dc, bFlat ? "bars_flat.png" : "bars_sunken.png");
    }
}

TEST(FormPixelEllipse, BlendAndOutline)
{
    COLORREF cr = 0;
    FOBlendColorByAngle(-2.356, &cr, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(cr, COLORREF(RGB(255, 0, 0)));  // upper left: the first colour
    FOBlendColorByAngle(0.785, &cr, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(cr, COLORREF(RGB(0, 0, 254)));  // lower right: the second
    FOBlendColorByAngle(-2.356 + 3.1416 / 2, &cr, RGB(200, 0, 0), RGB(0, 0, 0));
    EXPECT_NEAR(GetRValue(cr), 100, 1);

    CImageDC dc(60, 40);
    dc.FillSolidRect(CRect(0, 0, 60, 40), RGB(255, 255, 255));
    FODrawPixelEllipse(&dc, 30, 20, 20, 10, 0, FALSE);
    for (const POINT& pt : {POINT{50, 20}, POINT{10, 20}, POINT{30, 10}, POINT{30, 30}})
        EXPECT_EQ(PixelAt(dc, pt.x, pt.y), COLORREF(0)) << pt.x << "," << pt.y;
    EXPECT_EQ(PixelAt(dc, 30, 20), COLORREF(0xFFFFFF));
    // Every pixel of the outline lies on the ellipse within one pixel.
    dc.Flush();
    int nSet = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (qRed(dc.GetImage()->pixel(x, y)) == 0) {
                ++nSet;
                const double f = std::hypot((x - 30) / 20.0, (y - 20) / 10.0);
                EXPECT_NEAR(f, 1.0, 0.12) << x << "," << y;
            }
    // Dotted, about every other step.
    CImageDC dotted(60, 40);
    dotted.FillSolidRect(CRect(0, 0, 60, 40), RGB(255, 255, 255));
    FODrawPixelEllipse(&dotted, 30, 20, 20, 10, 0, TRUE);
    dotted.Flush();
    int nDotted = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            nDotted += qRed(dotted.GetImage()->pixel(x, y)) == 0 ? 1 : 0;
    EXPECT_NEAR(nDotted, nSet / 2, 6);

    CImageDC shaded(60, 40);
    FODrawShadedEllipse(&shaded, 30, 20, 20, 10, RGB(255, 0, 0), RGB(0, 0, 255));
    // Redder at the left end than at the right end.
    EXPECT_GT(GetRValue(PixelAt(shaded, 10, 20)), GetRValue(PixelAt(shaded, 50, 20)) + 100);

    // A circle as large as a big page in fine units: its right end, on the DC, still lies on it.
    const int r = 40000;
    CImageDC large(60, 40);
    large.FillSolidRect(CRect(0, 0, 60, 40), RGB(255, 255, 255));
    FODrawPixelEllipse(&large, 50 - r, 20, r, r, 0, FALSE);
    EXPECT_EQ(PixelAt(large, 50, 20), COLORREF(0));
    large.Flush();
    int nLarge = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (qRed(large.GetImage()->pixel(x, y)) == 0) {
                ++nLarge;
                EXPECT_NEAR(std::hypot(x - (50.0 - r), y - 20.0), double(r), 1.0) << x << "," << y;
            }
    EXPECT_GE(nLarge, 40);
    // Past a radius of 2^20 nothing is drawn: no page is that large.
    const int nBeyond = (1 << 20) + 1;
    CImageDC beyond(60, 40);
    beyond.FillSolidRect(CRect(0, 0, 60, 40), RGB(255, 255, 255));
    FODrawPixelEllipse(&beyond, 50 - nBeyond, 20, nBeyond, 10, 0, FALSE);
    EXPECT_EQ(PixelAt(beyond, 50, 20), COLORREF(0xFFFFFF));
}

}  // namespace form_bars
