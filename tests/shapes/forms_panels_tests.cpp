// Round, HMI and link buttons, the tab control, the static rectangle and frame, the multi-text
// and the marquee: outlines, rings, press tracking and reports, tab layout, selection, the
// tab dialog, records, separators and the running text.
#include "../model/drawshape_fakes.h"
#include "archive_bytes.h"
#include "archive.h"
#include "exception.h"
#include "file.h"
#include "forms/foformcontrols.h"
#include "forms/fopanelshapes.h"
#include "forms/fopressshapes.h"
#include "forms/fotabshape.h"
#include "forms_support.h"
#include "geom/focurves2.h"
#include "page/fodatamodel.h"
#include "property/foregistry.h"
#include "property/foproperties.h"
#include "resource.h"
#include "support/foglobals.h"
#include "text/foprichshape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A namespace of its own: the test files are compiled together in batches.
namespace form_panels {

template <class T>
using Ptr = FormPtr<T>;

template <class T>
Ptr<T> Make(const CRect& rc, const CString& strCaption = CString())
{
    return MakeForm<T>(rc, strCaption);
}

// A canvas that also logs the states shapes report and the timers they ask for.
class PanelCanvas : public RecordingCanvas {
public:
    std::vector<int> states;
    std::vector<UINT> started;
    std::vector<UINT> stopped;
    // The interval each started timer was asked for.
    std::vector<UINT> intervals;
    UINT nNextTimer = 7;

    void OnFormStateChanged(CFODrawShape*, const int* pnState) override { states.push_back(*pnState); }
    UINT StartShapeTimer(CFODrawShape*, UINT nElapse) override
    {
        started.push_back(nNextTimer);
        intervals.push_back(nElapse);
        return nNextTimer++;
    }
    void StopShapeTimer(UINT nTimerId) override { stopped.push_back(nTimerId); }
};

// ---- The type ids

TEST(FormPanelFactory, TheTypeIdsMakeTheirClassesAndANewTabControlHasTwoPages)
{
    FORegisterFormControls();
    const struct {
        int nType;
        const char* pszClass;
    } rows[] = {{1, "CFOStaticRectShape"}, {4, "CFOFrameShape"},   {16, "CFOTabShape"},
                {19, "CFORoundButtonShape"}, {20, "CFOMarqueeShape"}, {32, "CFOHyLinkShape"},
                {246, "CFOMultiTextShape"},  {300, "CFOHMIButtonShape"}};
    CFODataModel page;
    for (const auto& row : rows) {
        Ptr<CFODrawShape> shape(page.CreateShapeByType(row.nType, CRect(10, 20, 210, 180), CString(), nullptr));
        ASSERT_NE(shape, nullptr) << row.nType;
        EXPECT_STREQ(shape->GetRuntimeClass()->m_lpszClassName, row.pszClass);
        EXPECT_EQ(shape->GetShapeType(), row.nType);
        if (auto* pTabs = dynamic_cast<CFOTabShape*>(shape.get())) {
            ASSERT_EQ(pTabs->GetTabCount(), 2);
            EXPECT_EQ(pTabs->GetTab(0)->m_strCaption, CString(u"Page1"));
            EXPECT_EQ(pTabs->GetTab(1)->m_strName, CString(u"Page2"));
            EXPECT_EQ(pTabs->GetSelectedTab(), 1);
        }
    }
}

// A new control takes its caption text as its caption, not as its value: the button draws it
// and the check box keeps the state it was made with.
TEST(FormPanelFactory, ANewControlDrawsItsCaptionAndKeepsItsState)
{
    FORegisterFormControls();
    const struct {
        int nType;
        const char16_t* pszCaption;
    } rows[] = {{5, u"Button"}, {6, u"CheckBox"}, {12, u"0"}, {19, u"RoundButton"}, {264, u"Button"}};
    CFODataModel page;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nType);
        Ptr<CFODrawShape> shape(page.CreateShapeByType(row.nType, CRect(10, 20, 210, 80), CString(), nullptr));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->GetCaptionText(), CString(row.pszCaption));
    }
    // A button draws its caption; an edit kind shows its caption as its value.
    const struct {
        int nType;
        const char16_t* pszDrawn;
    } drawn[] = {{5, u"Button"}, {19, u"RoundButton"}, {3, u""}, {21, u""}, {82, u""}, {12, u"0"}, {206, u"0"}, {216, u"0"}};
    for (const auto& row : drawn) {
        SCOPED_TRACE(row.nType);
        Ptr<CFODrawShape> shape(page.CreateShapeByType(row.nType, CRect(10, 20, 210, 80), CString(), nullptr));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->GetDrawText(), CString(row.pszDrawn));
    }
    Ptr<CFODrawShape> check(page.CreateShapeByType(6, CRect(10, 20, 210, 80), CString(), nullptr));
    ASSERT_NE(dynamic_cast<CFOCheckShape*>(check.get()), nullptr);
    EXPECT_EQ(static_cast<CFOCheckShape*>(check.get())->GetCheckState(), 1);
    // The rich text takes the default text both as its caption and as its value.
    Ptr<CFODrawShape> rich(page.CreateShapeByType(211, CRect(10, 20, 210, 80), CString(), nullptr));
    ASSERT_NE(dynamic_cast<CFOPRichEditShape*>(rich.get()), nullptr);
    EXPECT_EQ(rich->GetCaptionText().Left(6), CString(u"{\\rtf1"));
    CString strValue;
    rich->GetCaption(strValue);
    EXPECT_EQ(strValue, rich->GetCaptionText());
}

// ---- Round and HMI buttons

TEST(FormRoundButton, OutlineIsFourBezierArcsInSinglePrecision)
{
    // From a script with single-precision p = (8 - sqrt 2) / 6 and q = (7 sqrt 2 - 8) / 6,
    // every coordinate truncated toward zero.
    const POINT expected[13] = {{85, 85}, {104, 65}, {104, 34}, {85, 14},  {65, -4},  {34, -4}, {14, 14},
                                {-4, 34}, {-4, 65},  {14, 85},  {34, 104}, {65, 104}, {85, 85}};
    auto button = Make<CFORoundButtonShape>(CRect(0, 0, 100, 100));
    const std::vector<POINT>& outline = button->GetRoundOutline();
    ASSERT_EQ(outline.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(outline[i].x, expected[i].x) << i;
        EXPECT_EQ(outline[i].y, expected[i].y) << i;
    }
    // A copy builds its own outline from its points.
    Ptr<CFORoundButtonShape> copy(static_cast<CFORoundButtonShape*>(button->Copy()));
    copy->AddRef();
    EXPECT_EQ(copy->GetRoundOutline()[4].y, -4);
}

TEST(FormRoundButton, DisabledDrawsTheCaptionGreyAndRefusesTheEdit)
{
    auto button = Make<CFORoundButtonShape>(CRect(0, 0, 120, 60), u"Go");
    button->SetPropBool(P_ID_FLAT, TRUE);
    button->SetPropBool(P_ID_DISABLED, TRUE);
    CRecordingDC dc(140, 80);
    dc.SetLogTextState(TRUE);
    button->OnDraw(&dc);
    const COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
    CString strColor;
    strColor.Format(u"color=%02X%02X%02X", GetRValue(crShadow), GetGValue(crShadow), GetBValue(crShadow));
    bool bFound = false;
    for (const CString& call : dc.GetCalls())
        bFound = bFound || (call.Find(u"\"Go\"") >= 0 && call.Find(strColor) >= 0);
    EXPECT_TRUE(bFound);
    ASSERT_EQ(button->GetDrawnLineText().size(), 1u);
    EXPECT_EQ(button->GetDrawnLineText()[0], CString(u"Go"));
    RecordingCanvas canvas;
    EXPECT_FALSE(button->BeginInplaceEdit(&canvas, 10, 10));
    EXPECT_EQ(button->GetInplaceControl(), nullptr);
}

TEST(FormRoundButton, ARectangleAsWideAsAFileCanStateDraws)
{
    // Half sizes past the int range when taken as right - left, and rings past any page.
    auto button = Make<CFORoundButtonShape>(CRect(-2000000000, -2000000000, 2000000000, 2000000000), u"Go");
    button->SetPropBool(P_ID_FLAT, TRUE);
    CImageDC dc(60, 40);
    button->OnDraw(&dc);
    button->DrawPressedRings(&dc, 1000000000, -2000000000, 2100000000, 2000000000);
    // The caption is centred on the middle, 0.
    ASSERT_EQ(button->GetDrawnLineText().size(), 1u);
    EXPECT_LE(std::abs(static_cast<int>(button->GetDrawnLineX()[0])), 100);
}

TEST(FormHMIButton, RingShadesWrapInEightBitsAndTheFaceIsRed)
{
    const int expected[30] = {72,  54,  36,  18,  0,   0,   18,  36,  54,  72,  90,  108, 126, 144, 162,
                              180, 198, 216, 234, 252, 255, 237, 219, 201, 183, 165, 147, 129, 111, 93};
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(CFOHMIButtonShape::RingRed(i), expected[i]) << i;

    auto button = Make<CFOHMIButtonShape>(CRect(0, 0, 200, 200));
    CRecordingDC dc(220, 220);
    button->OnDraw(&dc);
    // The middle of each segment, half the ring width (25) inside the rectangle.
    for (int i = 0; i < 30; ++i) {
        POINT pt;
        FOGetEllipsePointAtValue(pt, 20.0 * i + 10.0, CRect(12, 12, 188, 188));
        EXPECT_EQ(PixelAt(dc, pt.x, pt.y), RGB(expected[i], 0, 0)) << "segment " << i;
    }
    EXPECT_EQ(PixelAt(dc, 100, 100), RGB(255, 0, 0));
}

// One press table for the three buttons: what the pressed state and the canvas see.
template <class T>
void CheckPressTable(BOOL bReportsClicks)
{
    auto shape = Make<T>(CRect(0, 0, 100, 50), u"Go");
    PanelCanvas canvas;
    shape->SetView(&canvas);
    shape->OnLButtonDown(0, CPoint(10, 10));
    EXPECT_TRUE(shape->IsPressed());
    EXPECT_TRUE(shape->IsTracking());
    shape->OnMouseMove(0, CPoint(300, 300));
    EXPECT_FALSE(shape->IsPressed());
    shape->OnMouseMove(0, CPoint(20, 20));
    EXPECT_TRUE(shape->IsPressed());
    shape->OnMouseMove(0, CPoint(300, 300));
    // Released outside: still a completed click for the reporting shapes.
    shape->OnLButtonUp(0, CPoint(300, 300));
    EXPECT_FALSE(shape->IsPressed());
    EXPECT_FALSE(shape->IsTracking());
    EXPECT_EQ(canvas.states, bReportsClicks ? std::vector<int>{-1} : std::vector<int>{});
    // The space bar presses and releases; other keys change nothing.
    canvas.states.clear();
    shape->OnKeyDown('A', 1, 0);
    EXPECT_FALSE(shape->IsPressed());
    shape->OnKeyUp('A', 1, 0);
    shape->OnKeyDown(32, 1, 0);
    EXPECT_TRUE(shape->IsPressed());
    shape->OnKeyUp(32, 1, 0);
    EXPECT_FALSE(shape->IsPressed());
    EXPECT_EQ(canvas.states, bReportsClicks ? std::vector<int>{-1} : std::vector<int>{});
    // Leaving clears both states.
    shape->OnLButtonDown(0, CPoint(10, 10));
    shape->OnMouseLeave();
    EXPECT_FALSE(shape->IsPressed());
    EXPECT_FALSE(shape->IsTracking());
    // A copy is not pressed and starts without the source's canvas.
    shape->OnLButtonDown(0, CPoint(10, 10));
    Ptr<T> copy(static_cast<T*>(shape->Copy()));
    copy->AddRef();
    EXPECT_FALSE(copy->IsPressed());
    EXPECT_EQ(copy->GetView(), nullptr);
}

TEST(FormPressButtons, PressTables)
{
    CheckPressTable<CFORoundButtonShape>(FALSE);
    CheckPressTable<CFOHMIButtonShape>(TRUE);
    CheckPressTable<CFOHyLinkShape>(TRUE);
}

// A canvas that counts the repaints its shapes ask for.
class RepaintCanvas : public PanelCanvas {
public:
    int nRepaints = 0;
    void InvalidateShapeRect(const CRect&) override { ++nRepaints; }
};

// A button whose redraw on change is off.
template <class T>
class Quiet : public T {
public:
    Quiet() { this->m_press.m_bRedrawOnChange = 0; }
};

// The pressed look is repainted only when it changes: not for the press itself (the next
// redraw shows it), nor for a release, nor for a move that keeps the look.
template <class T>
void CheckPressRepaints()
{
    const struct {
        const char* pszWhat;
        std::function<void(CFODrawShape*)> act;
        int nRepaints;
    } rows[] = {
        {"press", [](CFODrawShape* p) { p->OnLButtonDown(0, CPoint(10, 10)); }, 0},
        {"press, move inside",
         [](CFODrawShape* p) {
             p->OnLButtonDown(0, CPoint(10, 10));
             p->OnMouseMove(0, CPoint(12, 12));
         },
         0},
        {"press, move out and back",
         [](CFODrawShape* p) {
             p->OnLButtonDown(0, CPoint(10, 10));
             p->OnMouseMove(0, CPoint(400, 400));
             p->OnMouseMove(0, CPoint(20, 20));
         },
         2},
        {"press, release", [](CFODrawShape* p) {
             p->OnLButtonDown(0, CPoint(10, 10));
             p->OnLButtonUp(0, CPoint(10, 10));
         }, 0},
        {"move without a press", [](CFODrawShape* p) {
             p->OnMouseMove(0, CPoint(10, 10));
             p->OnMouseMove(0, CPoint(400, 400));
         }, 0},
        {"leave when idle", [](CFODrawShape* p) { p->OnMouseLeave(); }, 0},
        {"press, leave", [](CFODrawShape* p) {
             p->OnLButtonDown(0, CPoint(10, 10));
             p->OnMouseLeave();
         }, 1},
        {"space down and up", [](CFODrawShape* p) {
             p->OnKeyDown(32, 1, 0);
             p->OnKeyUp(32, 1, 0);
         }, 2},
        {"space up alone", [](CFODrawShape* p) { p->OnKeyUp(32, 1, 0); }, 0},
    };
    for (const auto& r : rows) {
        auto shape = Make<T>(CRect(0, 0, 100, 50), u"Go");
        RepaintCanvas canvas;
        shape->SetView(&canvas);
        r.act(shape.get());
        EXPECT_EQ(canvas.nRepaints, r.nRepaints) << r.pszWhat;
        shape->SetView(nullptr);
    }
    // Without redraw on change nothing is repainted.
    auto shape = Make<Quiet<T>>(CRect(0, 0, 100, 50), u"Go");
    RepaintCanvas canvas;
    shape->SetView(&canvas);
    shape->OnLButtonDown(0, CPoint(10, 10));
    shape->OnMouseMove(0, CPoint(400, 400));
    shape->OnMouseLeave();
    shape->OnKeyDown(32, 1, 0);
    shape->OnKeyUp(32, 1, 0);
    EXPECT_EQ(canvas.nRepaints, 0);
    shape->SetView(nullptr);
}

TEST(FormPressButtons, RepaintedOnlyWhenThePressedLookChanges)
{
    CheckPressRepaints<CFORoundButtonShape>();
    CheckPressRepaints<CFOHMIButtonShape>();
    CheckPressRepaints<CFOHyLinkShape>();
}

TEST(FormRoundButton, ReadFromAFileDrawsItsFace)
{
    auto button = Make<CFORoundButtonShape>(CRect(10, 10, 110, 70));
    button->SetPropColor(P_ID_BK_COLOR, RGB(0, 200, 0));
    auto back = LoadFormShape<CFORoundButtonShape>(StoreFormShape(button.get()));
    ASSERT_NE(back, nullptr);
    CImageDC dc(130, 90);
    back->OnDraw(&dc);
    EXPECT_EQ(PixelAt(dc, 40, 40), RGB(0, 200, 0));
    EXPECT_EQ(PixelAt(dc, 12, 12), RGB(255, 255, 255));
}

TEST(FormPressButtons, TheRoundButtonCastsAShadowAndTheHMIButtonNone)
{
    const struct {
        std::function<CFODrawShape*()> make;
        bool bShadow;
    } rows[] = {{[] { return new CFORoundButtonShape; }, true}, {[] { return new CFOHMIButtonShape; }, false}};
    for (const auto& r : rows) {
        Ptr<CFODrawShape> shape(r.make());
        shape->AddRef();
        shape->Create(CRect(20, 20, 120, 120), CString());
        shape->SetPropBool(P_ID_SHADOW, TRUE);
        // A solid black shadow, which a rectangle's shadow pass would fill.
        shape->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 1);
        shape->SetPropColor(P_ID_SHADOW_COLOR, RGB(0, 0, 0));
        CImageDC dc(200, 200);
        shape->OnDraw(&dc);
        dc.Flush();
        // Anything drawn below the shape is its shadow.
        bool bInk = false;
        for (int y = 121; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                bInk |= PixelAt(dc, x, y) != RGB(255, 255, 255);
        EXPECT_EQ(bInk, r.bShadow) << shape->GetRuntimeClass()->m_lpszClassName;
    }
}

TEST(FormHyLink, FlatDrawsOnlyThePressedFrame)
{
    auto link = Make<CFOHyLinkShape>(CRect(10, 10, 110, 40), u"Open");
    EXPECT_EQ(link->GetShapeType(), 32);
    COLORREF cr = 0;
    ASSERT_TRUE(link->GetPropColor(cr, P_ID_FONT_COLOR));
    EXPECT_EQ(cr, 0xFF0000u);
    struct Case {
        BOOL bFlat, bPressed;
        COLORREF crTopLeft;
    };
    const COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    const Case cases[] = {
        {FALSE, FALSE, 0xFFFFFF},  // raised
        {TRUE, FALSE, crFace},     // flat: no frame
        {TRUE, TRUE, 0x000000},    // the sunken frame still shows
        {FALSE, TRUE, 0x000000},
    };
    for (const Case& c : cases) {
        link->SetPropBool(P_ID_FLAT, c.bFlat);
        if (c.bPressed)
            link->OnKeyDown(32, 1, 0);
        else
            link->OnKeyUp(32, 1, 0);
        CImageDC dc(200, 100);
        link->OnDraw(&dc);
        const CRect r = link->GetNormalBoundRect();
        EXPECT_EQ(PixelAt(dc, r.left, r.top + 5), c.crTopLeft) << c.bFlat << c.bPressed << " " << r.left;
    }
}

// ---- Tabs

Ptr<CFOTabShape> TabsOf(std::initializer_list<const char16_t*> captions, int nStyle = CFOTabShape::kTabTop)
{
    auto tabs = Make<CFOTabShape>(CRect(10, 20, 410, 320));
    for (const char16_t* psz : captions)
        tabs->AddTab(psz);
    tabs->SetTabStyle(nStyle);
    return tabs;
}

TEST(FormTabs, LengthsAndRectanglesOfTheFourStyles)
{
    CImageDC dc(440, 340);
    {
        auto tabs = TabsOf({u"Page1"});
        tabs->GetTab(0)->m_strImageText = u"x";
        tabs->UpdateTabFonts();
        CFont* pOld = dc.SelectObject(tabs->GetTabFont());
        const int cx = dc.GetTextExtent(CString(u"Page1")).cx;
        dc.SelectObject(pOld);
        EXPECT_EQ(tabs->MeasureTab(&dc, tabs->GetTab(0)), cx + 34);
        // The page icon stands 6 in from the tab's start, centred across the strip.
        FORegisterFormPictures();
        EXPECT_NE(AfxLoadIcon(FO_IDI_TAB_PAGE), nullptr);
        tabs->SetSelectedTab(-1);
        tabs->OnDraw(&dc);
        tabs->UpdateTabFonts();
        const CRect& rcTab = tabs->GetTab(0)->m_rcTab;
        EXPECT_EQ(PixelAt(dc, rcTab.left + 6 + 8, (rcTab.top + rcTab.bottom) / 2), RGB(250, 240, 190));
        tabs->GetTab(0)->m_strImageText.Empty();
        EXPECT_EQ(tabs->MeasureTab(&dc, tabs->GetTab(0)), cx + 18);
    }
    struct Case {
        int nStyle;
        CRect rcFirst;                  // unselected, empty caption: 60 long
        int x1, y1, x2, y2;             // the selected second tab, enlarged; W its length
        bool bAlongX;
    };
    // The shape is (10, 20, 410, 320); the second tab starts 63 further along the strip.
    const Case cases[] = {
        {100, CRect(15, 23, 75, 46), 79, 21, 79, 46, true},
        {101, CRect(13, 25, 36, 85), 11, 89, 36, 89, false},
        {102, CRect(15, 294, 75, 317), 79, 294, 79, 319, true},
        {103, CRect(384, 25, 407, 85), 384, 89, 409, 89, false},
    };
    for (const Case& c : cases) {
        auto tabs = TabsOf({u"", u"Page2"}, c.nStyle);
        tabs->OnDraw(&dc);
        EXPECT_EQ(tabs->GetTab(0)->m_rcTab, c.rcFirst) << c.nStyle;
        tabs->UpdateTabFonts();
        const int W = tabs->MeasureTab(&dc, tabs->GetTab(1));
        const CRect expected(c.x1, c.y1, c.x2 + (c.bAlongX ? W : 0), c.y2 + (c.bAlongX ? 0 : W));
        EXPECT_EQ(tabs->GetTab(1)->m_rcTab, expected) << c.nStyle;
    }
}

TEST(FormTabs, SideStylesWriteTurnedText)
{
    const struct {
        int nStyle;
        const char16_t* pszEscapement;
    } cases[] = {{100, u"esc=0 "}, {101, u"esc=900 "}, {102, u"esc=0 "}, {103, u"esc=-900 "}};
    for (const auto& c : cases) {
        auto tabs = TabsOf({u"Alpha"}, c.nStyle);
        CRecordingDC dc(440, 340);
        dc.SetLogTextState(TRUE);
        tabs->OnDraw(&dc);
        int nFound = 0;
        for (const CString& call : dc.GetCalls())
            if (call.Find(u"\"Alpha\"") >= 0 && call.Find(u"ExtTextOut") == 0)
                nFound += call.Find(c.pszEscapement) >= 0 ? 1 : 100;
        EXPECT_EQ(nFound, 1) << c.nStyle;
    }
}

TEST(FormTabs, ClicksSelectOnlyDrawnTabs)
{
    auto tabs = TabsOf({u"Page1", u"Page2", u"Page3"});
    PanelCanvas canvas;
    tabs->SetView(&canvas);
    EXPECT_EQ(tabs->GetSelectedTab(), 1);
    // Before the first draw no tab has a place.
    tabs->OnLButtonDown(0, CPoint(30, 30));
    EXPECT_EQ(tabs->GetSelectedTab(), 1);
    EXPECT_TRUE(canvas.states.empty());
    CImageDC dc(440, 340);
    tabs->OnDraw(&dc);
    const CPoint inThird = tabs->GetTab(2)->m_rcTab.CenterPoint();
    tabs->OnLButtonDown(0, CPoint(30, 30));
    tabs->OnLButtonDown(0, inThird);
    tabs->OnLButtonDown(0, CPoint(200, 200));  // the body: nothing
    EXPECT_EQ(canvas.states, (std::vector<int>{0, 2}));
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
    EXPECT_EQ(tabs->GetValue(), 2.0);
}

// A selection that names no tab (one tab, the selection at 1 as after reading) leaves the body
// edge beside the strip closed from the shape's own side, under the tab too, and nothing is
// drawn outside the shape.
TEST(FormTabs, ASelectionPastTheTabsClosesTheBodyEdgeWithinTheShape)
{
    const COLORREF W = 0xFFFFFF, K = 0x000000;
    const struct {
        int nStyle;
        bool bAlongX;
        COLORREF crEdge;
    } cases[] = {{100, true, W}, {101, false, W}, {102, true, K}, {103, false, K}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nStyle);
        auto tabs = TabsOf({u"A"}, c.nStyle);
        ASSERT_EQ(tabs->GetSelectedTab(), 1);
        CImageDC dc(440, 340, 96, RGB(0, 255, 0));
        tabs->OnDraw(&dc);
        const CRect t = tabs->GetTab(0)->m_rcTab;
        // S: the strip's inner edge, 26 from the side of the shape (10, 20, 410, 320).
        const int S = c.nStyle == 100 ? 46 : c.nStyle == 101 ? 36 : c.nStyle == 102 ? 294 : 384;
        const CPoint under = c.bAlongX ? CPoint(t.CenterPoint().x, S) : CPoint(S, t.CenterPoint().y);
        EXPECT_EQ(PixelAt(dc, under.x, under.y), c.crEdge);
        for (int i = 0; i < (c.bAlongX ? 10 : 20); ++i) {
            const CPoint outside = c.bAlongX ? CPoint(i, S) : CPoint(S, i);
            EXPECT_EQ(PixelAt(dc, outside.x, outside.y), RGB(0, 255, 0)) << outside.x << "," << outside.y;
        }
    }
}

TEST(FormTabs, NoTabsDrawsTheDoubleFrame)
{
    auto tabs = TabsOf({});
    CImageDC dc(440, 340);
    tabs->OnDraw(&dc);
    EXPECT_EQ(PixelAt(dc, 10, 100), COLORREF(0xFFFFFF));
    EXPECT_EQ(PixelAt(dc, 409, 100), COLORREF(0x000000));
    EXPECT_EQ(PixelAt(dc, 408, 100), COLORREF(0x808080));
    EXPECT_EQ(PixelAt(dc, 200, 200), GetSysColor(COLOR_BTNFACE));
}

TEST(FormTabs, BodyFramesOfTheFourSides)
{
    // Three tabs, the second selected, in the 3-D look: the body's near edges white, its far
    // edges black with the shadow one pixel inside; the edge beside the strip starts after the
    // selected tab (S is the strip's inner edge, 26 from the side).
    const COLORREF W = 0xFFFFFF, K = 0x000000, G = 0x808080;
    const struct {
        int nStyle;
        std::vector<std::pair<CPoint, COLORREF>> pixels;
    } cases[] = {
        {100, {{{10, 200}, W}, {{400, 46}, W}, {{200, 320}, K}, {{410, 200}, K}, {{200, 319}, G}, {{409, 200}, G}}},
        {101, {{{36, 300}, W}, {{200, 20}, W}, {{200, 320}, K}, {{410, 200}, K}, {{200, 319}, G}, {{409, 200}, G}}},
        {102, {{{200, 20}, W}, {{10, 200}, W}, {{400, 294}, K}, {{410, 200}, K}, {{400, 293}, G}, {{409, 200}, G}}},
        {103, {{{200, 20}, W}, {{10, 200}, W}, {{384, 300}, K}, {{200, 320}, K}, {{383, 300}, G}, {{200, 319}, G}}},
    };
    for (const auto& c : cases) {
        auto tabs = TabsOf({u"A", u"B", u"C"}, c.nStyle);
        CImageDC dc(440, 340);
        tabs->OnDraw(&dc);
        for (const auto& [pt, cr] : c.pixels)
            EXPECT_EQ(PixelAt(dc, pt.x, pt.y), cr) << c.nStyle << " at " << pt.x << "," << pt.y;
    }
}

// A scripted dialog: the edits it makes and the button it ends with.
class ScriptedTabDialog : public FOTabDialogRunner {
public:
    std::function<void(int&, CObList&)> edit;
    int nResult = IDOK;
    int RunTabDialog(CWnd*, int& nStyle, CObList& tabs) override
    {
        edit(nStyle, tabs);
        return nResult;
    }
};

TEST(FormTabs, TheDialogEditsCopiesAppliedOnOkOnly)
{
    ScriptedTabDialog dialog;
    dialog.edit = [](int& nStyle, CObList& list) {
        auto* pTab = new CFOTabSubObj;
        pTab->m_strCaption = pTab->m_strName = u"Page3";
        list.AddTail(pTab);
        static_cast<CFOTabSubObj*>(list.GetHead())->m_strCaption = u"First";
        nStyle = CFOTabShape::kTabRight;
    };
    FOTabDialogRunnerHook() = &dialog;
    auto tabs = TabsOf({u"Page1", u"Page2"});
    dialog.nResult = IDCANCEL;
    tabs->EditCustomProperties();
    EXPECT_EQ(tabs->GetTabCount(), 2);
    EXPECT_EQ(tabs->GetTab(0)->m_strCaption, CString(u"Page1"));
    EXPECT_EQ(tabs->GetTabStyle(), CFOTabShape::kTabTop);
    EXPECT_EQ(tabs->GetSelectedTab(), 1);
    dialog.nResult = IDOK;
    tabs->EditCustomProperties();
    EXPECT_EQ(tabs->GetTabCount(), 3);
    EXPECT_EQ(tabs->GetTab(0)->m_strCaption, CString(u"First"));
    EXPECT_EQ(tabs->GetTabStyle(), CFOTabShape::kTabRight);
    EXPECT_EQ(tabs->GetSelectedTab(), 0);
    FOTabDialogRunnerHook() = nullptr;
}

TEST(FormTabs, ListOperations)
{
    auto tabs = TabsOf({u"Page1", u"Page2"});
    EXPECT_EQ(tabs->AddTab(u"Page1"), reinterpret_cast<POSITION>(1));
    EXPECT_EQ(tabs->GetTabCount(), 2);
    tabs->RemoveTab(u"None");
    tabs->RemoveTab(u"Page1");
    ASSERT_EQ(tabs->GetTabCount(), 1);
    EXPECT_EQ(tabs->GetTab(0)->m_strName, CString(u"Page2"));
    EXPECT_FALSE(tabs->HasTab(u"Page1"));
}

TEST(FormTabs, RecordRoundTripsAndReplacesTheTabsPresent)
{
    auto tabs = TabsOf({u"One", u"Two"}, CFOTabShape::kTabBottom);
    tabs->GetTab(1)->m_strImageText = u"pic";
    tabs->GetTab(1)->m_nDataValue = 42;
    const std::vector<BYTE> first = StoreFormShape(tabs.get());
    auto back = LoadFormShape<CFOTabShape>(first);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTabCount(), 2);
    EXPECT_EQ(back->GetTabStyle(), CFOTabShape::kTabBottom);
    EXPECT_EQ(back->GetTab(1)->m_strImageText, CString(u"pic"));
    EXPECT_EQ(back->GetTab(1)->m_nDataValue, 42);
    EXPECT_EQ(back->GetSelectedTab(), 1);
    EXPECT_EQ(StoreFormShape(back.get()), first);
    // Reading into a shape with tabs leaves only the tabs read.
    const std::vector<BYTE> record = StoreBytes([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE);
        tabs->PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        tabs->Serialize(ar);
    });
    LoadBytes(record, [&](CArchive& ar) {
        PropertyPoolScope scope(TRUE);
        FOGetPropertyPool().Serialize(ar);
        back->Serialize(ar);
    });
    EXPECT_EQ(back->GetTabCount(), 2);
}

// Where the bytes run holds the text in UTF-16; the end when it is not there.
std::size_t FindUtf16(const std::vector<BYTE>& bytes, const char* pszText, std::size_t from = 0)
{
    std::vector<BYTE> wanted;
    for (const char* p = pszText; *p; ++p) {
        wanted.push_back(static_cast<BYTE>(*p));
        wanted.push_back(0);
    }
    const auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), wanted.begin(), wanted.end());
    return static_cast<std::size_t>(it - bytes.begin());
}

// After the ports record: the position style, colour A, colour B and the tab count, then each
// tab as an object: caption, name, image text and data value.
TEST(FormTabs, TheRecordHoldsStyleColoursAndCountThenEachTabsFields)
{
    auto tabs = TabsOf({u"One", u"Two"}, CFOTabShape::kTabRight);
    EXPECT_EQ(tabs->GetStoredColorA(), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(tabs->GetStoredColorB(), COLORREF(0x00E4F2F2));
    CFOTabSubObj* pLast = tabs->GetTab(1);
    pLast->m_strCaption = u"CAP";
    pLast->m_strName = u"NAM";
    pLast->m_strImageText = u"IMG";
    pLast->m_nDataValue = 0x11223344;
    const std::vector<BYTE> bytes = StoreFormShape(tabs.get());
    const LONG head[4] = {CFOTabShape::kTabRight, LONG(GetSysColor(COLOR_BTNFACE)), LONG(0x00E4F2F2), 2};
    std::vector<BYTE> headBytes(sizeof head);
    std::memcpy(headBytes.data(), head, sizeof head);
    const std::size_t at = static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), headBytes.begin(), headBytes.end()) - bytes.begin());
    ASSERT_LT(at, bytes.size());
    const std::size_t first = FindUtf16(bytes, "One", at);
    const std::size_t caption = FindUtf16(bytes, "CAP", at);
    const std::size_t name = FindUtf16(bytes, "NAM", at);
    const std::size_t image = FindUtf16(bytes, "IMG", at);
    EXPECT_LT(first, caption);
    EXPECT_LT(caption, name);
    EXPECT_LT(name, image);
    ASSERT_LT(image, bytes.size());
    // The value closes the record.
    LONG nValue = 0;
    std::memcpy(&nValue, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(nValue, 0x11223344);
    EXPECT_EQ(image + 6, bytes.size() - 4);
}

// A copy keeps the position, the colours and the selected tab; its tabs are clones that have
// not been drawn yet.
TEST(FormTabs, ACopyKeepsTheSelectionAndClonesTheTabsUndrawn)
{
    auto tabs = TabsOf({u"One", u"Two", u"Three"}, CFOTabShape::kTabBottom);
    tabs->GetTab(2)->m_strImageText = u"pic";
    tabs->GetTab(2)->m_nDataValue = 9;
    tabs->SetSelectedTab(2);
    CImageDC dc(440, 340);
    tabs->OnDraw(&dc);
    ASSERT_FALSE(tabs->GetTab(0)->m_rcTab.IsRectEmpty());
    Ptr<CFOTabShape> copy(static_cast<CFOTabShape*>(tabs->Copy()));
    copy->AddRef();
    EXPECT_EQ(copy->GetSelectedTab(), 2);
    EXPECT_EQ(copy->GetTabStyle(), CFOTabShape::kTabBottom);
    EXPECT_EQ(copy->GetStoredColorB(), tabs->GetStoredColorB());
    ASSERT_EQ(copy->GetTabCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy->GetTab(i), tabs->GetTab(i));
        EXPECT_EQ(copy->GetTab(i)->m_strCaption, tabs->GetTab(i)->m_strCaption);
        EXPECT_EQ(copy->GetTab(i)->m_strName, tabs->GetTab(i)->m_strName);
        EXPECT_TRUE(copy->GetTab(i)->m_rcTab.IsRectEmpty()) << i;
    }
    EXPECT_EQ(copy->GetTab(2)->m_strImageText, CString(u"pic"));
    EXPECT_EQ(copy->GetTab(2)->m_nDataValue, 9);
}

// The caption starts 6 in along the strip and is centred across it, turned on the side styles;
// a page icon moves it 19 further along. It is clipped to its tab and has the font colour.
TEST(FormTabs, CaptionsSitBySideAndStepPastTheIcon)
{
    const struct {
        int nStyle;
        BOOL bIcon;
    } cases[] = {{100, FALSE}, {100, TRUE}, {101, FALSE}, {101, TRUE}, {102, FALSE}, {102, TRUE}, {103, FALSE}, {103, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nStyle << (c.bIcon ? " with icon" : ""));
        auto tabs = TabsOf({u"Alpha", u"Beta"}, c.nStyle);
        tabs->SetPropColor(P_ID_FONT_COLOR, RGB(1, 2, 3));
        if (c.bIcon)
            tabs->GetTab(0)->m_strImageText = u"page";
        CRecordingDC dc(440, 340);
        dc.SetLogTextState(TRUE);
        tabs->OnDraw(&dc);
        int x = 0, y = 0;
        unsigned nOptions = 0;
        std::string strState;
        for (const CString& call : dc.GetCalls()) {
            const std::string s = call.ToUtf8();
            if (s.rfind("ExtTextOut(", 0) == 0 && s.find("\"Alpha\"") != std::string::npos) {
                ASSERT_EQ(std::sscanf(s.c_str(), "ExtTextOut(%d,%d,%u", &x, &y, &nOptions), 3);
                strState = s.substr(s.find("color="), 12);
            }
        }
        ASSERT_FALSE(strState.empty());
        tabs->UpdateTabFonts();
        CImageDC measure(10, 10);
        measure.SelectObject(tabs->GetTabFont());
        const int h = measure.GetTextExtent(CString(u"Alpha")).cy;
        const CRect r = tabs->GetTab(0)->m_rcTab;
        const int nStep = c.bIcon ? 19 : 0;
        CPoint expected(r.left + 6 + nStep, r.top + r.Height() / 2 - h / 2);
        if (c.nStyle == 101)
            expected = CPoint(r.left + r.Width() / 2 - h / 2, r.bottom - 6 - nStep);
        else if (c.nStyle == 103)
            expected = CPoint(r.left + r.Width() / 2 + h / 2, r.top + 6 + nStep);
        EXPECT_EQ(CPoint(x, y), expected);
        EXPECT_EQ(nOptions, unsigned(ETO_CLIPPED));
        EXPECT_EQ(strState, "color=010203");
    }
}

TEST(FormTabs, CutsAndImpossibleCountsRaiseTheArchiveError)
{
    auto tabs = TabsOf({u"One", u"Two"});
    const std::vector<BYTE> bytes = StoreFormShape(tabs.get());
    for (std::size_t n = bytes.size() - 40; n < bytes.size(); ++n) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(LoadFormShape<CFOTabShape>(cut), CArchiveException) << "cut at " << n;
    }
    // Without tabs the record ends with the count: one the rest cannot hold is refused
    // before anything is allocated.
    auto empty = TabsOf({});
    std::vector<BYTE> patched = StoreFormShape(empty.get());
    for (LONG nCount : {LONG(1), LONG(100000000), LONG(-1)}) {
        std::memcpy(patched.data() + patched.size() - 4, &nCount, 4);
        EXPECT_THROW(LoadFormShape<CFOTabShape>(patched), CArchiveException) << nCount;
    }
    // Where the shape stands, a reference to a pooled object: the pool still owns it.
    const std::vector<BYTE> pooled = StoreBytes([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE);
        tabs->PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(FOGetPropertyPool().GetAt(0));
    });
    EXPECT_THROW(LoadFormShape<CFOTabShape>(pooled), CArchiveException);
}

// ---- Static rectangle, frame and multi-text

TEST(FormPanels, StaticRectangleIsBlackAndTheEmptyFrameStillFillsItsPatch)
{
    auto rect = Make<CFOStaticRectShape>(CRect(0, 0, 40, 30));
    CImageDC dc(60, 60);
    rect->OnDraw(&dc);
    EXPECT_EQ(PixelAt(dc, 20, 15), COLORREF(0));
    EXPECT_EQ(PixelAt(dc, 0, 0), COLORREF(0));

    auto frame = Make<CFOFrameShape>(CRect(0, 0, 100, 80));
    frame->SetPropColor(P_ID_BK_COLOR, RGB(0, 200, 0));
    CImageDC dc2(120, 100, 96, RGB(255, 255, 255));
    frame->OnDraw(&dc2);
    // Without text the patch still runs from 10 to 11 over the etched line at y = 10, 24 high.
    for (int y = 0; y < 24; ++y)
        EXPECT_EQ(PixelAt(dc2, 10, y), RGB(0, 200, 0)) << y;
    EXPECT_EQ(PixelAt(dc2, 10, 24), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(dc2, 9, 10), RGB(71, 71, 71));
    EXPECT_EQ(PixelAt(dc2, 11, 10), RGB(71, 71, 71));
    // A caption widens it by its width.
    frame->SetCaption(u"Group");
    CImageDC dc3(120, 100, 96, RGB(255, 255, 255));
    frame->OnDraw(&dc3);
    EXPECT_EQ(PixelAt(dc3, 11, 2), RGB(0, 200, 0));
    EXPECT_EQ(PixelAt(dc3, 9, 10), RGB(71, 71, 71));
}

TEST(FormMultiText, SeparatorLines)
{
    struct Case {
        const char16_t* pszLine;
        BOOL bSeparator;
    };
    const Case cases[] = {{u"BRD_NEW", TRUE}, {u"  brd_new ", TRUE}, {u"BRD_NEW2", FALSE}, {u"BRD NEW", FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(CFOMultiTextShape::IsSeparatorLine(c.pszLine), c.bSeparator) << CString(c.pszLine);
}

TEST(FormMultiText, DrawsTheTitleTheLinesAndHighlightsTheCaption)
{
    auto multi = Make<CFOMultiTextShape>(CRect(0, 0, 160, 150), u"List item1");
    CRecordingDC dc(180, 170);
    multi->OnDraw(&dc);
    std::vector<CString> texts;
    int nInverted = 0;
    for (const CString& call : dc.GetCalls()) {
        if (call.Find(u"DrawText(\"") == 0)
            texts.push_back(call.Mid(10, call.Find(u"\",") - 10));
        nInverted += call.Find(u"InvertRect(") == 0 ? 1 : 0;
    }
    EXPECT_EQ(texts, (std::vector<CString>{u"List item1", u"List item0", u"List item1", u"List item2", u"List item3"}));
    EXPECT_EQ(nInverted, 1);
    // The separator is a blue line across the third row; the title bar is black.
    TEXTMETRIC tm{};
    multi->PrepareDrawDC(&dc);
    dc.GetTextMetrics(&tm);
    multi->RestoreDrawDCAlias(&dc);
    const int h = tm.tmHeight + tm.tmExternalLeading;
    const int y = (21 + 2 * h + 25 + 3 * h) / 2;
    EXPECT_EQ(PixelAt(dc, 80, y), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(dc, 150, 4), RGB(0, 0, 0));
    // A short shape shows its first line only.
    auto shortOne = Make<CFOMultiTextShape>(CRect(0, 0, 160, 30));
    CRecordingDC dc2(180, 50);
    shortOne->OnDraw(&dc2);
    int nLines = 0;
    for (const CString& call : dc2.GetCalls())
        nLines += call.Find(u"DrawText(\"List item") == 0 ? 1 : 0;
    EXPECT_EQ(nLines, 1);
}

TEST(FormMultiText, TheCaptionLineIsHighlightedAndScrolledIntoView)
{
    const struct {
        const char16_t* pszCaption;
        int nHeight;
        std::vector<CString> lines;  // the lines drawn below the title
        int nInverted;
    } rows[] = {
        // A separator equal to the caption is a line, never highlighted.
        {u"BRD_NEW", 150, {u"List item0", u"List item1", u"List item2", u"List item3"}, 0},
        // The last line scrolls up until it is the last one shown.
        {u"List item3", 60, {u"List item2", u"List item3"}, 1},
        {u"List item", 60, {u"List item0", u"List item1"}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.pszCaption).ToUtf8());
        auto multi = Make<CFOMultiTextShape>(CRect(0, 0, 160, row.nHeight), row.pszCaption);
        CRecordingDC dc(180, row.nHeight + 20);
        multi->OnDraw(&dc);
        std::vector<CString> lines;
        int nInverted = 0;
        for (const CString& call : dc.GetCalls()) {
            if (call.Find(u"DrawText(\"") == 0)
                lines.push_back(call.Mid(10, call.Find(u"\",") - 10));
            nInverted += call.Find(u"InvertRect(") == 0 ? 1 : 0;
        }
        ASSERT_FALSE(lines.empty());
        lines.erase(lines.begin());  // the title
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(nInverted, row.nInverted);
    }
}

TEST(FormMultiText, TheTitleIconIsDrawnUnlessItsIdIsNought)
{
    for (const int nIcon : {29189, 0}) {
        SCOPED_TRACE(nIcon);
        auto multi = Make<CFOMultiTextShape>(CRect(0, 0, 300, 100), u"x");
        multi->SetIconId(nIcon);
        CRecordingDC dc(320, 120);
        multi->OnDraw(&dc);
        int nLit = 0;
        for (int y = 3; y < 19; ++y)
            for (int x = 3; x < 19; ++x)
                nLit += PixelAt(dc, x, y) != 0 ? 1 : 0;
        if (nIcon)
            EXPECT_GT(nLit, 16);
        else
            EXPECT_EQ(nLit, 0);
    }
}

TEST(FormMultiText, RecordAndCopyKeepTheIconIdThenItsSize)
{
    FORegisterFormPanels();
    CFODataModel page;
    Ptr<CFODrawShape> made(page.CreateShapeByType(246, CRect(10, 20, 210, 180), CString(), nullptr));
    auto* multi = dynamic_cast<CFOMultiTextShape*>(made.get());
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetIconId(), 29189);
    EXPECT_EQ(multi->GetIconSize(), 16);
    multi->SetIconId(0x01020304);
    multi->SetIconSize(0x0A0B0C0D);
    const std::vector<BYTE> bytes = StoreFormShape(multi);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - 8, bytes.end()), (std::vector<BYTE>{4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A}));
    auto back = LoadFormShape<CFOMultiTextShape>(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetIconId(), 0x01020304);
    EXPECT_EQ(back->GetIconSize(), 0x0A0B0C0D);
    EXPECT_EQ(StringOf(back.get(), P_ID_EXT_CHOICELIST), StringOf(multi, P_ID_EXT_CHOICELIST));
    Ptr<CFOMultiTextShape> copy(static_cast<CFOMultiTextShape*>(multi->Copy()));
    copy->AddRef();
    EXPECT_EQ(copy->GetIconId(), 0x01020304);
    EXPECT_EQ(copy->GetIconSize(), 0x0A0B0C0D);
}

// ---- Marquee

struct MarqueeRig {
    FakePage page;
    PanelCanvas canvas;
    Ptr<CFOMarqueeShape> marquee;

    // Auto-start on unless bAutoStart is false, which leaves the shape's own default.
    explicit MarqueeRig(const CRect& rc, const CString& strText = u"abc", bool bAutoStart = true)
    {
        marquee = Make<CFOMarqueeShape>(rc, strText);
        marquee->SetModel(&page);
        marquee->SetView(&canvas);
        if (bAutoStart)
            marquee->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
    }
    CString Shown()
    {
        CRecordingDC dc(200, 100);
        marquee->OnDraw(&dc);
        for (const CString& call : dc.GetCalls())
            if (call.Find(u"ExtTextOut(") == 0) {
                const int a = call.Find(u'"');
                return call.Mid(a + 1, call.ReverseFind(u'"') - a - 1);
            }
        return u"?";
    }
};

TEST(FormMarquee, TextRunsOneCharacterPerTick)
{
    MarqueeRig rig(CRect(0, 0, 100, 30));
    std::vector<CString> shown;
    for (int i = 0; i < 4; ++i) {
        shown.push_back(rig.Shown());
        rig.marquee->OnTimer(static_cast<UINT>(rig.marquee->GetTimerId()));
    }
    EXPECT_EQ(shown, (std::vector<CString>{u"abc", u"bc", u"c", u"abc"}));
    EXPECT_EQ(rig.canvas.started.size(), 1u);
    // Another timer's tick moves nothing.
    rig.marquee->OnTimer(99);
    EXPECT_EQ(rig.marquee->GetScrollPos(), 1);
}

TEST(FormMarquee, RunsOnlyWhenLargeEnoughInFormMode)
{
    MarqueeRig rig(CRect(0, 0, 50, 21));
    rig.Shown();
    EXPECT_TRUE(rig.canvas.started.empty());
    rig.marquee->SetPosition(CRect(0, 0, 50, 22));
    rig.Shown();
    ASSERT_EQ(rig.canvas.started.size(), 1u);
    rig.marquee->OnTimer(static_cast<UINT>(rig.marquee->GetTimerId()));
    // Design mode stops it and goes back to the start.
    rig.page.m_bDesignMode = TRUE;
    EXPECT_EQ(rig.Shown(), CString(u"abc"));
    EXPECT_EQ(rig.canvas.stopped, rig.canvas.started);
    EXPECT_EQ(rig.marquee->GetTimerId(), -1);
}

TEST(FormMarquee, StopsWhenDetachedOrTurnedOff)
{
    {
        MarqueeRig rig(CRect(0, 0, 100, 30));
        rig.Shown();
        ASSERT_EQ(rig.canvas.started.size(), 1u);
        rig.marquee->SetView(nullptr);
        EXPECT_EQ(rig.canvas.stopped, rig.canvas.started);
    }
    {
        MarqueeRig rig(CRect(0, 0, 100, 30));
        rig.Shown();
        rig.marquee->SetPropBool(P_ID_GAUGE_AUTO_START, FALSE);
        rig.Shown();
        EXPECT_EQ(rig.canvas.stopped, rig.canvas.started);
        rig.Shown();
        EXPECT_EQ(rig.canvas.started.size(), 1u);
    }
    {
        // Destroying a running marquee gives its timer back to the canvas.
        PanelCanvas canvas;
        {
            MarqueeRig rig(CRect(0, 0, 100, 30));
            rig.marquee->SetView(&canvas);
            rig.Shown();
            ASSERT_EQ(canvas.started.size(), 1u);
        }
        EXPECT_EQ(canvas.stopped, canvas.started);
    }
    {
        // Off by default: the whole text, no timer; an empty text draws the box only.
        MarqueeRig rig(CRect(0, 0, 100, 30), u"abc", false);
        EXPECT_EQ(rig.Shown(), CString(u"abc"));
        EXPECT_TRUE(rig.canvas.started.empty());
        rig.marquee->SetCaption(CString());
        EXPECT_EQ(rig.Shown(), CString(u" "));
        EXPECT_TRUE(rig.canvas.started.empty());
    }
}

TEST(FormMarquee, RecordKeepsTheIntervalOnly)
{
    MarqueeRig rig(CRect(0, 0, 100, 30));
    rig.marquee->SetElapse(250);
    rig.Shown();
    rig.marquee->OnTimer(static_cast<UINT>(rig.marquee->GetTimerId()));
    auto back = LoadFormShape<CFOMarqueeShape>(StoreFormShape(rig.marquee.get()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetElapse(), 250);
    EXPECT_EQ(back->GetScrollPos(), 0);
    EXPECT_EQ(back->GetTimerId(), -1);
    // The stored interval is the one the timer runs at; a new marquee runs at 400 ms.
    EXPECT_EQ(rig.canvas.intervals, std::vector<UINT>{250u});
    MarqueeRig fresh(CRect(0, 0, 100, 30));
    fresh.Shown();
    EXPECT_EQ(fresh.canvas.intervals, std::vector<UINT>{400u});
    Ptr<CFOMarqueeShape> copy(static_cast<CFOMarqueeShape*>(rig.marquee->Copy()));
    copy->AddRef();
    EXPECT_EQ(copy->GetElapse(), 250);
    EXPECT_EQ(copy->GetTimerId(), -1);
}

}  // namespace form_panels

namespace form_panels {

TEST(FormPanelLooks, FlatAndThreeDLooksMatchTheirReferences)
{
    for (const BOOL bFlat : {TRUE, FALSE}) {
        CImageDC dc(420, 250);
        dc.FillSolidRect(CRect(0, 0, 420, 250), RGB(255, 255, 255));
        std::vector<Ptr<CFODrawShape>> shapes;
        shapes.emplace_back(Make<CFORoundButtonShape>(CRect(4, 4, 84, 44), u"Round").release());
        auto pressed = Make<CFORoundButtonShape>(CRect(90, 4, 170, 44), u"Down");
        pressed->OnKeyDown(32, 1, 0);
        shapes.emplace_back(pressed.release());
        shapes.emplace_back(Make<CFOHMIButtonShape>(CRect(176, 4, 236, 64)).release());
        auto hmiDown = Make<CFOHMIButtonShape>(CRect(242, 4, 302, 64));
        hmiDown->OnKeyDown(32, 1, 0);
        shapes.emplace_back(hmiDown.release());
        shapes.emplace_back(Make<CFOHyLinkShape>(CRect(308, 4, 412, 30), u"Link").release());
        auto tabs = Make<CFOTabShape>(CRect(4, 70, 204, 160));
        tabs->AddTab(u"One");
        tabs->AddTab(u"Two");
        tabs->GetTab(1)->m_strImageText = u"page";
        shapes.emplace_back(tabs.release());
        auto side = Make<CFOTabShape>(CRect(210, 70, 330, 240));
        side->AddTab(u"A");
        side->AddTab(u"B");
        side->SetTabStyle(CFOTabShape::kTabLeft);
        shapes.emplace_back(side.release());
        shapes.emplace_back(Make<CFOFrameShape>(CRect(336, 70, 416, 150), u"Frame").release());
        shapes.emplace_back(Make<CFOStaticRectShape>(CRect(336, 160, 366, 190)).release());
        shapes.emplace_back(Make<CFOMultiTextShape>(CRect(4, 166, 204, 246), u"List item2").release());
        shapes.emplace_back(Make<CFOMarqueeShape>(CRect(336, 200, 416, 226), u"News").release());
        for (auto& shape : shapes) {
            shape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
            shape->SetPropBool(P_ID_FLAT, bFlat);
            shape->OnDraw(&dc);
        }
        ExpectMatchesReference(dc, bFlat ? "panels_flat.png" : "panels_sunken.png");
    }
}

}  // namespace form_panels
