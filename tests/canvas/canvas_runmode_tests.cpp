// The canvas in run mode: value shapes that move or scale their target, the menu, date field
// and colour messages; and the small services: current colours, segment snapping and the
// scroll range of a page that fits.
#include "canvas_view_support.h"
#include "page_fixture.h"

#include "action/foactionhistory.h"
#include "action/fopropmacro.h"
#include "figures/fopolygonshape.h"
#include "figures/forectshape.h"
#include "forms/fobarshapes.h"
#include "forms/foformcontrols.h"
#include "forms/foformedits.h"
#include "forms/fopanelshapes.h"
#include "grid/fogridshape.h"
#include "lines/fopipeshapes.h"
#include "page/foformprops.h"
#include "page/foshapestrings.h"
#include "property/fopropids.h"
#include "view/fodrawview.h"

#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

class RmtCore : public BareCore {
public:
    void OnInplaceEditNotify(NMHDR* pHeader) override { editorNotices.push_back(pHeader->code); }
    void OnMenuButtonItem(CFODrawShape*, const CString& strValue) override { menuValues.push_back(strValue.ToUtf8()); }
    void OnFormStateChanged(CFODrawShape* pShape, const int* pnState) override
    {
        formStates.push_back(*pnState);
        BareCore::OnFormStateChanged(pShape, pnState);
    }
    void InvalidateShapeRect(const CRect& rc) override
    {
        invalidated.push_back(rc);
        BareCore::InvalidateShapeRect(rc);
    }
    std::vector<CRect> invalidated;
    std::vector<UINT> editorNotices;
    std::vector<std::string> menuValues;
    std::vector<int> formStates;
};

// An in-place control without a window.
class RmtControl : public CFOInplaceControl {
public:
    void GetEditText(CString& strText) override { strText = text; }
    void SetEditText(const CString& strText) override { text = strText; }
    CString text;
};

// Form shapes whose control stands open.
template <class Base>
class RmtOpen : public Base {
public:
    CFOInplaceControl* GetInplaceControl() override { return &control; }
    RmtControl control;
};

class RmtDropWindow : public FODateDropWindow {
public:
    BOOL Open(CWnd*, const CPoint&, const COleDateTime&) override { return TRUE; }
    BOOL IsWindow() override { return TRUE; }
};
FODateDropWindow* RmtNewDropWindow(CFODateTimeShape*) { return new RmtDropWindow; }

class RunMode : public ShapePage {
protected:
    RunMode()
    {
        page.SetCanvasSize(CRect(0, 0, 2000, 2000));
        LayOut(core, &page, 800, 600);
    }
    // A 10 x 10 target with the key "knob", centred on (cx, cy).
    TaggedShape* AddKnob(int cx, int cy)
    {
        TaggedShape* p = Add("knob", CRect(cx - 5, cy - 5, cx + 5, cy + 5));
        FOSetKeyId1(p, u"knob");
        return p;
    }
    CFOPMovePathShape* AddPath(const std::vector<CPoint>& points)
    {
        auto* p = new CFOPMovePathShape;
        FOPPointList list;
        for (const CPoint& pt : points)
            list.Add(pt);
        p->CreateFromPoints(list);
        p->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, u"knob");
        page.AddShape(p);
        return p;
    }
    CFOPScaleRefShape* AddScale(const CRect& rc, int nType, int nOrigin)
    {
        auto* p = new CFOPScaleRefShape;
        p->Create(rc);
        p->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, u"knob");
        p->SetPropInt(P_ID_SCALE_TYPE, nType);
        p->SetPropInt(P_ID_SCALE_ORIGIN, nOrigin);
        page.AddShape(p);
        return p;
    }
    void Apply(CFODrawShape* pShape, double dValue) { core.ApplyShapeValue(pShape, &dValue); }
    static CPoint Centre(CFODrawShape* p) { return p->GetBoundRect().CenterPoint(); }
    int UndoCount() { return History().GetUndoRing().GetCount(); }

    RmtCore core;
};

TEST_F(RunMode, AMovePathPutsItsTargetAtTheValuesShareOfThePathLength)
{
    struct Case {
        double dMin, dMax, dValue;
        CPoint expected;
    } cases[] = {
        {0, 100, 0, {0, 0}},        // the first point
        {0, 100, 50, {60, 10}},     // half of 60 + 80 along the corner
        {0, 100, 100, {60, 80}},    // the last point
        {0, 100, 250, {60, 80}},    // beyond the range: still the last point
        {0, 100, -30, {0, 0}},      // below it: the first point
        {20, 120, 50, {42, 0}},     // 30 of a range of 100 from its minimum
        {100, 0, 25, {60, 45}},     // a reversed range counts down
    };
    TaggedShape* pKnob = AddKnob(500, 500);
    CFOPMovePathShape* pPath = AddPath({{0, 0}, {60, 0}, {60, 80}});
    ASSERT_EQ(pPath->GetPropLinkMovePathKey(), CString(u"knob"));
    page.SetDesignMode(FALSE);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dMin << ".." << c.dMax << " value " << c.dValue);
        pPath->SetPropDouble(P_ID_EXT_MINVALUE, c.dMin);
        pPath->SetPropDouble(P_ID_EXT_MAXVALUE, c.dMax);
        Apply(pPath, c.dValue);
        EXPECT_EQ(Centre(pKnob), c.expected);
        EXPECT_EQ(pKnob->GetBoundRect().Width(), 10);
    }
    // Run-mode values are no edits.
    EXPECT_EQ(UndoCount(), 0);
}

// A shape read before the canvas watched its page knows no canvas yet: its value still reaches
// the page's canvas, which moves the target.
TEST_F(RunMode, AValueOfAPathReadBeforeTheCanvasCameMovesItsTarget)
{
    TaggedShape* pKnob = AddKnob(500, 500);
    CFOPMovePathShape* pPath = AddPath({{0, 0}, {60, 0}, {60, 80}});
    pPath->SetView(nullptr);
    page.SetDesignMode(FALSE);
    double dValue = 50;
    pPath->ClampValue(&dValue);
    EXPECT_EQ(Centre(pKnob), CPoint(60, 10));
    EXPECT_EQ(pPath->GetValue(), 50.0);
    page.SetDesignMode(TRUE);
}

TEST_F(RunMode, ALongPathNeedsNoOverflowingLengths)
{
    TaggedShape* pKnob = AddKnob(0, 0);
    CFOPMovePathShape* pPath = AddPath({{0, 0}, {60000, 80000}});
    page.SetDesignMode(FALSE);
    Apply(pPath, 50);
    EXPECT_EQ(Centre(pKnob), CPoint(30000, 40000));
    Apply(pPath, 75);
    EXPECT_EQ(Centre(pKnob), CPoint(45000, 60000));
}

TEST_F(RunMode, ValueShapesChangeNothingInDesignModeWithAnEmptyRangeOrWithoutTarget)
{
    TaggedShape* pKnob = AddKnob(500, 500);
    CFOPMovePathShape* pPath = AddPath({{0, 0}, {100, 0}});
    CFOPScaleRefShape* pScale = AddScale(CRect(0, 0, 100, 100), 2, 2);
    const Bounds before = BoundsOf(pKnob);
    Apply(pPath, 50);  // design mode
    Apply(pScale, 50);
    EXPECT_EQ(BoundsOf(pKnob), before);

    page.SetDesignMode(FALSE);
    pPath->SetPropDouble(P_ID_EXT_MINVALUE, 100.0);
    Apply(pPath, 50);  // max = min
    pScale->SetPropInt(P_ID_SCALE_ORIGIN, 3);
    Apply(pScale, 50);  // no such origin
    pScale->SetPropInt(P_ID_SCALE_ORIGIN, 0);
    pScale->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, u"none");
    Apply(pScale, 50);  // no shape has the key
    EXPECT_EQ(BoundsOf(pKnob), before);
}

TEST_F(RunMode, AScaleShapeFitsItsTargetToTheValuesShareOfItsOwnRectangle)
{
    struct Case {
        int nType, nOrigin;
        double dValue;
        Bounds expected;
    } cases[] = {
        {2, 2, 0, {48, 38, 52, 42}},          // both at least 4, about the centre
        {0, 0, 50, {495, 0, 505, 40}},        // the height from the top
        {0, 1, 25, {495, 60, 505, 80}},       // the height from the bottom
        {1, 0, 50, {0, 495, 50, 505}},        // the width from the left
        {1, 1, 100, {0, 495, 100, 505}},      // the full width from the right
        {2, 0, 150, {0, 0, 150, 120}},        // beyond the range: past the scale's own size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.nType << " origin " << c.nOrigin << " value " << c.dValue);
        page.ResetContent();
        TaggedShape* pKnob = AddKnob(500, 500);
        CFOPScaleRefShape* pScale = AddScale(CRect(0, 0, 100, 80), c.nType, c.nOrigin);
        page.SetDesignMode(FALSE);
        Apply(pScale, c.dValue);
        EXPECT_EQ(BoundsOf(pKnob), c.expected);
        page.SetDesignMode(TRUE);
    }
}

TEST_F(RunMode, AScaleShapesShareIsTheValueOverTheRangesWidthTruncated)
{
    struct Case {
        double dMin, dMax, dValue;
        int nHeight;
    } cases[] = {
        {0, 100, 33, 26},      // 80 x 0.33 = 26.4
        {0, 100, 99, 79},      // 79.2, truncated
        {0, 100, 2, 4},        // 1.6: at least 4
        {0, 100, 125, 100},    // above the range: past the full height
        {50, 150, 75, 60},     // 75 / 100, not (75 - 50) / 100
        {50, 150, 150, 120},   // the maximum is 1.5 of the scale
        {50, 150, 200, 160},   // above the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dMin << ".." << c.dMax << " value " << c.dValue);
        page.ResetContent();
        TaggedShape* pKnob = AddKnob(500, 500);
        CFOPScaleRefShape* pScale = AddScale(CRect(0, 0, 100, 80), 0, 0);
        pScale->SetPropDouble(P_ID_EXT_MINVALUE, c.dMin);
        pScale->SetPropDouble(P_ID_EXT_MAXVALUE, c.dMax);
        page.SetDesignMode(FALSE);
        Apply(pScale, c.dValue);
        EXPECT_EQ(BoundsOf(pKnob), (Bounds{495, 0, 505, c.nHeight}));
        page.SetDesignMode(TRUE);
    }
}

// In run mode a knob lying above its track is dragged along the track: the press on the knob
// goes to the track, which moves the knob with the mouse.
TEST_F(RunMode, AKnobAboveItsTrackIsDraggedAlongIt)
{
    CFOPMovePathShape* pPath = AddPath({{100, 100}, {500, 100}});
    FOSetKeyId1(pPath, u"track");
    TaggedShape* pKnob = AddKnob(100, 100);  // added last: above the track
    if (!pKnob->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, u"track")) {
        ASSERT_TRUE(pKnob->AddUserPropString(P_ID_LINK_MOVE_PATH_SHAPE, u"track", u"Move path"));
    }
    page.SetDesignMode(FALSE);
    auto device = [&](CPoint pt) {
        core.LPtoDPPoint(&pt);
        return pt;
    };
    core.OnMouseMove(0, device(CPoint(100, 100)));
    core.OnLButtonDown(MK_LBUTTON, device(CPoint(100, 100)));
    EXPECT_EQ(pKnob->GetMotionPath(), pPath);
    core.OnMouseMove(MK_LBUTTON, device(CPoint(300, 130)));
    core.OnLButtonUp(0, device(CPoint(300, 130)));
    const CPoint c = Centre(pKnob);
    EXPECT_LE(std::abs(c.x - 300), 2) << c.x;
    EXPECT_EQ(c.y, 100) << "it stays on the track";
    page.SetDesignMode(TRUE);
}

TEST_F(RunMode, ClicksAndTheSpaceBarOnACheckBoxCycleItsStateAndTellTheCanvas)
{
    auto* pCheck = new CFOCheckShape;
    pCheck->Create(CRect(100, 100, 200, 130), u"Agree");
    page.AddShape(pCheck);
    pCheck->SetPropInt(9302, 1);  // three states
    page.SetDesignMode(FALSE);
    auto device = [&](CPoint pt) {
        core.LPtoDPPoint(&pt);
        return pt;
    };
    const CPoint ptBox = device(CPoint(110, 115));
    const auto click = [&] {
        core.OnMouseMove(0, ptBox);
        core.OnLButtonDown(MK_LBUTTON, ptBox);
        core.OnLButtonUp(0, ptBox);
    };
    ASSERT_EQ(pCheck->GetCheckState(), 1);
    click();
    EXPECT_EQ(pCheck->GetCheckState(), 2);
    click();
    EXPECT_EQ(pCheck->GetCheckState(), 0);
    // The shape under the mouse takes the space bar, and its new state is redrawn.
    core.OnKeyDown(VK_SPACE, 1, 0);
    core.invalidated.clear();
    core.OnKeyUp(VK_SPACE, 1, 0);
    EXPECT_EQ(pCheck->GetCheckState(), 1);
    ASSERT_FALSE(core.invalidated.empty());
    CRect rcBoth;
    EXPECT_TRUE(rcBoth.IntersectRect(core.invalidated.back(), pCheck->GetNormalRect()));
    EXPECT_EQ(core.formStates, (std::vector<int>{2, 0, 1}));
    // In design mode a click selects the box and leaves its state.
    page.SetDesignMode(TRUE);
    click();
    EXPECT_EQ(pCheck->GetCheckState(), 1);
    EXPECT_EQ(core.formStates.size(), 3u);
}

TEST_F(RunMode, ClicksAndTheSpaceBarOnARadioGroupMoveItsSelectionAndTellTheCanvas)
{
    auto* pRadio = new CFORadioShape;
    pRadio->Create(CRect(100, 100, 300, 400));
    page.AddShape(pRadio);
    CImageDC dc(800, 600);
    pRadio->OnDraw(&dc);  // the space bar wraps by the items drawn
    ASSERT_EQ(pRadio->GetItemCount(), 4);
    page.SetDesignMode(FALSE);
    auto device = [&](CPoint pt) {
        core.LPtoDPPoint(&pt);
        return pt;
    };
    CImageDC m(1, 1);
    m.SelectObject(pRadio->GetDrawFont(&m));
    TEXTMETRIC tm{};
    m.GetTextMetrics(&tm);
    const int p = std::max<int>(12, tm.tmHeight + tm.tmExternalLeading) + 20;
    // The mark of the third row: the rows start half a mark below the top.
    const CPoint pt = device(CPoint(104, 106 + 2 * p + 3));
    core.OnMouseMove(0, pt);
    core.OnLButtonDown(MK_LBUTTON, pt);
    core.OnLButtonUp(0, pt);
    EXPECT_EQ(pRadio->GetSelectedIndex(), 2);
    core.OnKeyDown(VK_SPACE, 1, 0);
    core.OnKeyUp(VK_SPACE, 1, 0);
    EXPECT_EQ(pRadio->GetSelectedIndex(), 3);
    core.OnKeyDown(VK_SPACE, 1, 0);
    core.OnKeyUp(VK_SPACE, 1, 0);
    EXPECT_EQ(pRadio->GetSelectedIndex(), 0);
    EXPECT_EQ(core.formStates, (std::vector<int>{2, 3, 0}));
    page.SetDesignMode(TRUE);
}

TEST_F(RunMode, ASliderThumbDraggedThroughTheCanvasIsRedrawnAtEachNewValue)
{
    auto* pSlider = new CFOSliderShape;
    pSlider->Create(CRect(100, 100, 200, 130));
    page.AddShape(pSlider);
    const UINT nHalf = 50;
    pSlider->SetValueInt(&nHalf);
    page.SetDesignMode(FALSE);
    CImageDC dc(800, 600);
    pSlider->OnDraw(&dc);  // the thumb stands where it was last drawn
    auto device = [&](CPoint pt) {
        core.LPtoDPPoint(&pt);
        return pt;
    };
    const CPoint ptThumb = pSlider->GetThumbRect().CenterPoint();
    core.OnMouseMove(0, device(ptThumb));
    core.OnLButtonDown(MK_LBUTTON, device(ptThumb));
    ASSERT_TRUE(pSlider->IsDragging());
    const struct {
        int x;
        int nValue;
        bool bRedrawn;
    } moves[] = {{170, 73, true}, {170, 73, false}, {120, 14, true}};
    for (const auto& m : moves) {
        core.invalidated.clear();
        core.OnMouseMove(MK_LBUTTON, device(CPoint(m.x, 110)));
        EXPECT_EQ(pSlider->GetValueInt(), m.nValue) << m.x;
        CRect rcBoth;
        const bool bRedrawn = std::any_of(core.invalidated.begin(), core.invalidated.end(), [&](const CRect& rc) {
            return rcBoth.IntersectRect(rc, pSlider->GetNormalRect()) != FALSE;
        });
        EXPECT_EQ(bRedrawn, m.bRedrawn) << m.x;
    }
    core.OnLButtonUp(0, device(CPoint(120, 110)));
    EXPECT_FALSE(pSlider->IsDragging());
}

// A vessel pressed in run mode takes its level from every move, inside it and above it (not a
// pan of the page), and is redrawn at each new level.
TEST_F(RunMode, AVesselDraggedThroughTheCanvasFollowsTheMouseAndIsRedrawn)
{
    auto* pVessel = new CFOPWaterHighShape;
    FOPPointList points;
    for (const CPoint& pt : {CPoint(100, 100), CPoint(200, 100), CPoint(200, 200), CPoint(100, 200)})
        points.Add(pt);
    pVessel->CreateFromPointList(points);
    page.AddShape(pVessel);
    page.SetDesignMode(FALSE);
    auto device = [&](CPoint pt) {
        core.LPtoDPPoint(&pt);
        return pt;
    };
    core.OnMouseMove(0, device(CPoint(150, 150)));
    core.OnLButtonDown(MK_LBUTTON, device(CPoint(150, 150)));
    ASSERT_TRUE(pVessel->IsDragging());
    const struct {
        int y;
        double dLevel;
        bool bRedrawn;
    } moves[] = {{125, 75, true}, {125, 75, false}, {180, 20, true}, {40, 100, true}};
    for (const auto& m : moves) {
        core.invalidated.clear();
        core.OnMouseMove(MK_LBUTTON, device(CPoint(150, m.y)));
        EXPECT_DOUBLE_EQ(pVessel->GetValue(), m.dLevel) << m.y;
        CRect rcBoth;
        const bool bRedrawn = std::any_of(core.invalidated.begin(), core.invalidated.end(), [&](const CRect& rc) {
            return rcBoth.IntersectRect(rc, pVessel->GetNormalRect()) != FALSE;
        });
        EXPECT_EQ(bRedrawn, m.bRedrawn) << m.y;
    }
    core.OnLButtonUp(0, device(CPoint(150, 160)));
    EXPECT_FALSE(pVessel->IsDragging());
    EXPECT_DOUBLE_EQ(pVessel->GetValue(), 40.0);

    // A move path's new value redraws it with the shape it moves; in design mode nothing.
    CFOPMovePathShape* pPath = AddPath({{300, 300}, {700, 300}});
    TaggedShape* pKnob = AddKnob(600, 500);
    pPath->FindLinkedShape();
    ASSERT_EQ(pPath->GetLinkedShape(), pKnob);
    pPath->SetView(&core);
    for (BOOL bDesign : {FALSE, TRUE}) {
        page.SetDesignMode(bDesign);
        core.invalidated.clear();
        double dValue = bDesign ? 30 : 20;
        pPath->SetValue(&dValue);
        CRect all;
        for (const CRect& rc : core.invalidated)
            all.UnionRect(all, rc);
        CRect both;
        EXPECT_EQ(both.IntersectRect(all, pKnob->GetNormalRect()) != FALSE, !bDesign) << bDesign;
        EXPECT_EQ(both.IntersectRect(all, pPath->GetNormalRect()) != FALSE, !bDesign) << bDesign;
    }
}

// The redraw of an animated shape: nothing in design mode; a plain shape its own area; a track
// the area its knob left and the one it has now, nothing while it has no knob.
TEST_F(RunMode, AnAnimatedShapeIsRedrawnWhereItWasAndWhereItIs)
{
    CFOPMovePathShape* pPath = AddPath({{100, 100}, {500, 100}});
    TaggedShape* pKnob = AddKnob(300, 100);
    pKnob->SetExtraRect(CRect(95, 95, 105, 105));
    CFOPMovePathShape* pLonely = AddPath({{100, 300}, {500, 300}});
    pLonely->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, u"nobody");
    pPath->FindLinkedShape();
    ASSERT_EQ(pPath->GetLinkedShape(), pKnob);
    struct Case {
        BOOL bDesign;
        CFODrawShape* pShape;
        CRect covered;  // empty: nothing is redrawn
    } cases[] = {
        {TRUE, pPath, CRect()},
        {FALSE, pPath, CRect(95, 95, 305, 105)},
        {FALSE, pKnob, CRect(295, 95, 305, 105)},
        {FALSE, pLonely, CRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bDesign << " " << c.covered.left);
        page.SetDesignMode(c.bDesign);
        c.pShape->SetView(&core);
        core.invalidated.clear();
        core.RedrawAnimatedShape(c.pShape);
        if (c.covered.IsRectEmpty()) {
            EXPECT_TRUE(core.invalidated.empty());
            continue;
        }
        ASSERT_FALSE(core.invalidated.empty());
        CRect all = core.invalidated.front();
        for (const CRect& rc : core.invalidated)
            all.UnionRect(all, rc);
        CRect both;
        both.IntersectRect(all, c.covered);
        EXPECT_EQ(both, c.covered);
        EXPECT_LT(all.Width(), c.covered.Width() + 40) << "no more than the two places";
    }
    page.SetDesignMode(TRUE);
}

TEST_F(RunMode, SegmentSnapKeepsTheLongerLeg)
{
    struct Case {
        POINT second, expected;
    } cases[] = {
        {{10, 3}, {10, 0}}, {{10, 7}, {10, 10}}, {{7, 10}, {10, 10}}, {{10, -7}, {10, -10}},
        {{-7, 10}, {-10, 10}}, {{3, 10}, {0, 10}}, {{10, 10}, {10, 10}}, {{0, 5}, {0, 5}},
    };
    for (const Case& c : cases) {
        POINT first{0, 0}, second = c.second;
        core.SnapSegmentAngle(&first, &second);
        EXPECT_EQ(CPoint(second), CPoint(c.expected)) << c.second.x << ", " << c.second.y;
        EXPECT_EQ(CPoint(first), CPoint(0, 0));
    }
}

TEST_F(RunMode, AFittingCentredPageHasNoScrollRangeOnThatAxis)
{
    core.client = CRect(0, 0, 800, 600);
    for (int nWidth : {802, 803}) {
        SCOPED_TRACE(nWidth);
        auto pPage = MakePage(nWidth, 2000);
        LayOut(core, pPage.get(), 800, 600);
        ASSERT_EQ(core.GetPageDeviceSize().cx, nWidth);
        CSize range(500, 700);
        core.center = FALSE;
        core.FitScrollRange(&range);
        EXPECT_EQ(range, CSize(500, 700));
        core.center = TRUE;
        core.FitScrollRange(&range);
        EXPECT_EQ(range, CSize(nWidth == 802 ? 0 : 500, 700));
        core.AttachModel(&page);
    }
    // The height alike; a form-layout page keeps both ranges.
    auto pPage = MakePage(500, 602);
    LayOut(core, pPage.get(), 800, 600);
    CSize range(500, 700);
    pPage->SetLayoutOptionA(TRUE);
    core.FitScrollRange(&range);
    EXPECT_EQ(range, CSize(500, 700));
    pPage->SetLayoutOptionA(FALSE);
    core.FitScrollRange(&range);
    EXPECT_EQ(range, CSize(0, 0));
    core.AttachModel(&page);
}

TEST_F(RunMode, AColourMessageWithNothingSelectedChangesThePageAndUndoes)
{
    CFOFormProperties* pForm = page.GetFormProperties();
    ASSERT_NE(pForm, nullptr);
    const COLORREF crBack = pForm->m_crBackColor, crFont = pForm->m_crFontColor;
    core.OnColorMessage(FOColorChange{RGB(1, 2, 3), RGB(4, 5, 6)});
    EXPECT_EQ(pForm->m_crFontColor, RGB(1, 2, 3));
    EXPECT_EQ(pForm->m_crBackColor, RGB(4, 5, 6));
    COLORREF b1 = 0, b2 = 0, f = 0;
    EXPECT_TRUE(core.GetCurrentColors(&b1, &b2, &f));
    EXPECT_EQ(b1, RGB(4, 5, 6));
    EXPECT_EQ(b2, RGB(4, 5, 6));
    EXPECT_EQ(f, RGB(1, 2, 3));
    ASSERT_EQ(UndoCount(), 1);
    History().UndoSteps(1);
    EXPECT_EQ(pForm->m_crBackColor, crBack);
    EXPECT_EQ(pForm->m_crFontColor, crFont);
}

TEST_F(RunMode, AColourMessageColoursTheSelectionInOneStep)
{
    std::vector<TaggedShape*> shapes = AddRow(3);
    for (TaggedShape* p : shapes)
        core.AddToSelection(p);
    page.SetModifiedFlag(FALSE);
    core.OnColorMessage(FOColorChange{RGB(10, 0, 0), RGB(0, 20, 0)});
    for (TaggedShape* p : shapes) {
        COLORREF cr = 0;
        EXPECT_TRUE(p->GetPropColor(cr, P_ID_FONT_COLOR));
        EXPECT_EQ(cr, RGB(10, 0, 0));
        EXPECT_EQ(p->GetBkColor(), RGB(0, 20, 0));
    }
    EXPECT_TRUE(page.IsModified());
    ASSERT_EQ(UndoCount(), 1);
    History().UndoSteps(1);
    for (TaggedShape* p : shapes)
        EXPECT_NE(p->GetBkColor(), RGB(0, 20, 0));

    // One selected shape: its own colour action; the current colours are its colours.
    core.SelectShapeAlone(shapes[1]);
    page.SetModifiedFlag(FALSE);
    core.OnColorMessage(FOColorChange{RGB(7, 7, 7), RGB(8, 8, 8)});
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(shapes[1]->GetBkColor(), RGB(8, 8, 8));
    EXPECT_NE(shapes[0]->GetBkColor(), RGB(8, 8, 8));
    COLORREF b1 = 0, b2 = 0, f = 0;
    core.GetCurrentColors(&b1, &b2, &f);
    EXPECT_EQ(b1, RGB(8, 8, 8));
    EXPECT_EQ(f, RGB(7, 7, 7));
    EXPECT_EQ(UndoCount(), 1);
}

// Steps on shapes a, b, c (numbered 1 2 3): "-x" x leaves the tab order, "+x" x joins it,
// "new" adds a shape in the tab order, "undo" undoes the last step.
struct TabOrderCase {
    std::vector<std::string> steps;
    std::string numbers;  // per shape in page order; "-" for one outside the tab order
    // What the page hook alone gives where it differs: it has no undo, the old value is
    // written back, and the shape joins the order at its end.
    std::string hookNumbers = {};
};

void PrintTo(const TabOrderCase& c, std::ostream* os)
{
    for (const std::string& step : c.steps)
        *os << step << " ";
    *os << "-> " << c.numbers;
}

class RunModeTabOrder : public RunMode, public ::testing::WithParamInterface<TabOrderCase> {
protected:
    // Each step written through the property action of the Properties dialog, or through the
    // page's hook directly.
    std::string Run(bool bAction)
    {
        std::vector<TaggedShape*> shapes;
        for (int i = 0; i < 3; ++i) {
            auto* p = new TaggedShape(std::string(1, char('a' + i)), CRect(20 * i, 0, 20 * i + 10, 10));
            p->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
            page.AddShape(p);
            shapes.push_back(p);
        }
        std::vector<std::pair<CFODrawShape*, BOOL>> done;
        auto write = [&](CFODrawShape* pShape, BOOL bProtect) {
            done.emplace_back(pShape, FOIsTabOrderProtect(pShape) != 0);
            if (bAction) {
                auto* pMacro = new CFOMultiShapePropAction(&page);
                pMacro->AddShapeBool(pShape, bProtect, P_ID_TABORDERPROTECT);
                Do(pMacro);
                return;
            }
            FOPPropertyValue v;
            v.SetBool(bProtect);
            page.OnShapePropertyChanged(pShape, P_ID_TABORDERPROTECT, v);
        };
        for (const std::string& step : GetParam().steps) {
            if (step == "new") {
                auto* p = new TaggedShape(std::string(1, char('a' + shapes.size())), CRect(0, 20, 10, 30));
                p->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
                page.AddShape(p);
                shapes.push_back(p);
            } else if (step == "undo") {
                if (bAction) {
                    History().UndoSteps(1);
                } else {
                    FOPPropertyValue v;
                    v.SetBool(done.back().second);
                    page.OnShapePropertyChanged(done.back().first, P_ID_TABORDERPROTECT, v);
                }
                done.pop_back();
            } else {
                write(shapes[step[1] - 'a'], step[0] == '-');
            }
        }
        std::string s;
        for (TaggedShape* p : shapes)
            s += (s.empty() ? "" : " ") + (FOIsTabOrderProtect(p) ? std::string("-") : std::to_string(p->GetTabOrder()));
        return s;
    }
    // Tab in the focused control from the first shape in the tab order: the tags met until the
    // focus is back.
    std::string TabCycle()
    {
        page.SetDesignMode(FALSE);
        CFODrawShape* pFirst = nullptr;
        for (int i = 0; i < page.GetShapeCount() && !pFirst; ++i)
            if (FOIsTabOrderProtect(page.GetShapeAt(i)) == 0)
                pFirst = page.GetShapeAt(i);
        if (!pFirst)
            return "";
        core.SetFocusShape(pFirst);
        std::string s = TagOf(pFirst);
        for (int nGuard = 0; nGuard < 10; ++nGuard) {
            core.OnInplaceControlKey(core.m_pFocusShape, WM_KEYDOWN, VK_TAB, 0);
            if (core.m_pFocusShape == pFirst)
                break;
            s += " " + TagOf(core.m_pFocusShape);
        }
        page.SetDesignMode(TRUE);
        return s;
    }
    static std::string Sorted(std::string s)
    {
        std::erase(s, ' ');
        std::sort(s.begin(), s.end());
        return s;
    }
    void Clear()
    {
        core.m_pFocusShape = nullptr;
        History().ClearActionHistory();
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
    }
};

TEST_P(RunModeTabOrder, ThePropertyActionAndThePageHookNumberAlikeAndTabVisitsEveryShapeOnce)
{
    const TabOrderCase& c = GetParam();
    for (const bool bAction : {true, false}) {
        SCOPED_TRACE(bAction ? "property action" : "page hook");
        EXPECT_EQ(Run(bAction), bAction || c.hookNumbers.empty() ? c.numbers : c.hookNumbers);
        std::string expected;
        for (int i = 0; i < page.GetShapeCount(); ++i)
            if (FOIsTabOrderProtect(page.GetShapeAt(i)) == 0)
                expected += TagOf(page.GetShapeAt(i));
        EXPECT_EQ(Sorted(TabCycle()), expected);
        Clear();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RunModeTabOrder,
    ::testing::Values(TabOrderCase{{"-c", "new", "+c"}, "1 2 4 3"}, TabOrderCase{{"-a"}, "- 1 2"},
                      TabOrderCase{{"-b", "+b"}, "1 3 2"}, TabOrderCase{{"-b", "undo"}, "1 2 3", "1 3 2"},
                      TabOrderCase{{"+a"}, "1 2 3"}, TabOrderCase{{"-a", "-a", "new"}, "- 1 2 3"}));

// Tab and Enter in a grid's cell go to its next cell; past the last one the grid forgets its
// current cell and the next shape in tab order gets the focus.
TEST_F(RunMode, TabAndEnterStepThroughAGridsCellsThenOnToTheNextShape)
{
    auto* pBefore = new TaggedShape("before", CRect(0, 0, 10, 10));
    auto* pGrid = new CFOGridShape;
    pGrid->CreateGrid(CRect(100, 100, 300, 200), 2, 2, CString());
    auto* pAfter = new TaggedShape("after", CRect(400, 0, 410, 10));
    CFODrawShape* const order[] = {pBefore, pGrid, pAfter};
    for (CFODrawShape* p : order) {
        p->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
        page.AddShape(p);
    }
    page.SetDesignMode(FALSE);
    core.SetFocusShape(pBefore);
    const struct {
        UINT nKey;
        CFODrawShape* pFocus;
        int nCurrentCell;
    } steps[] = {
        {VK_TAB, pGrid->GetCell(0), 0}, {VK_RETURN, pGrid->GetCell(1), 1}, {VK_TAB, pGrid->GetCell(2), 2},
        {VK_TAB, pGrid->GetCell(3), 3}, {VK_RETURN, pAfter, -1},
    };
    for (const auto& step : steps) {
        core.OnInplaceControlKey(core.m_pFocusShape, WM_KEYDOWN, step.nKey, 0);
        EXPECT_EQ(core.m_pFocusShape, step.pFocus) << step.nCurrentCell;
        EXPECT_EQ(pGrid->GetCurrentCell(), step.nCurrentCell);
    }
    page.SetDesignMode(TRUE);
}

TEST_F(RunMode, NotificationsGoOnToTheEditorsUnlessAnOpenDateFieldTakesThem)
{
    // The routing of the hosts: no date field is open, so the editor's notice 200 arrives.
    NMHDR header{};
    header.idFrom = 2234;
    header.code = 200;
    LRESULT lResult = 0;
    BOOL bAnswer = FALSE;
    EXPECT_FALSE(core.OnHostNotify(0, reinterpret_cast<LPARAM>(&header), &lResult));
    page.SetDesignMode(FALSE);
    EXPECT_FALSE(core.OnHostNotify(0, reinterpret_cast<LPARAM>(&header), &lResult));
    EXPECT_TRUE(FORouteCanvasNotify(core, 0, reinterpret_cast<LPARAM>(&header), &lResult, &bAnswer));
    EXPECT_EQ(core.editorNotices, std::vector<UINT>{200});
    EXPECT_EQ(core.OnDateTimeMessage(0, 0.0), 0);
}

TEST_F(RunMode, MenuCommandsWithoutAnOpenControlOrSingleSelectionDoNothing)
{
    std::vector<TaggedShape*> shapes = AddRow(2);
    for (TaggedShape* p : shapes) {
        FOSetStateStringValue(p, u"one@two");
        core.AddToSelection(p);
    }
    const Bounds before = BoundsOf(shapes[0]);
    page.SetModifiedFlag(FALSE);
    core.OnMenuShapeCommand(31051);  // design mode, two selected
    EXPECT_FALSE(page.IsModified());
    page.SetDesignMode(FALSE);
    core.OnMenuShapeCommand(31051);  // run mode, no open control
    EXPECT_EQ(BoundsOf(shapes[0]), before);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(RunMode, AnOpenDateFieldTakesItsCalendarsNoticesAndClosesItsDropDown)
{
    auto* pDate = new RmtOpen<CFODateTimeShape>;
    pDate->Create(CRect(10, 10, 200, 40));
    page.AddShape(pDate);
    CanvasFrame owner(&page, 200, 100);
    ScopedRestore<FODateDropWindow* (*)(CFODateTimeShape*)> dropFactory(&FOSetDateDropFactory, &RmtNewDropWindow, nullptr);
    ASSERT_TRUE(pDate->OpenDropDown(&owner.Frame(), CPoint(0, 0)));
    page.SetDesignMode(FALSE);
    core.m_pEditControlShape = pDate;
    NMHDR calendar{};
    calendar.idFrom = FO_ID_DROP_CALENDAR;
    calendar.code = FO_MCN_GETDAYSTATE;
    NMHDR editor{};
    editor.idFrom = 2234;
    editor.code = 200;
    LRESULT lResult = 0;
    BOOL bAnswer = FALSE;
    EXPECT_TRUE(core.OnHostNotify(0, reinterpret_cast<LPARAM>(&calendar), &lResult));
    EXPECT_TRUE(FORouteCanvasNotify(core, 0, reinterpret_cast<LPARAM>(&editor), &lResult, &bAnswer));
    EXPECT_EQ(core.editorNotices, std::vector<UINT>{200});

    page.SetDesignMode(TRUE);
    EXPECT_EQ(core.OnDateTimeMessage(0, 0.0), 0);
    page.SetDesignMode(FALSE);
    EXPECT_EQ(core.OnDateTimeMessage(0, 0.0), 1);
    EXPECT_FALSE(pDate->IsDropDownOpen());
    EXPECT_EQ(core.OnDateTimeMessage(0, 0.0), 0);
    EXPECT_FALSE(core.OnHostNotify(0, reinterpret_cast<LPARAM>(&calendar), &lResult));
    core.m_pEditControlShape = nullptr;
}

TEST_F(RunMode, AnOpenMenuButtonTakesTheIdsOfItsItems)
{
    auto* pButton = new RmtOpen<CFOMenuButtonShape>;
    pButton->Create(CRect(10, 10, 100, 40));
    page.AddShape(pButton);
    pButton->SetView(&core);
    FOSetStateStringValue(pButton, u"One$1@Two$2");
    page.SetDesignMode(FALSE);
    core.m_pEditControlShape = pButton;
    core.OnMenuShapeCommand(31051);
    core.OnMenuShapeCommand(31060);  // no item of the button
    EXPECT_EQ(core.menuValues, std::vector<std::string>{"2"});
    core.m_pEditControlShape = nullptr;
}


// A shape with two choices that notes the one applied.
class RmtChoiceShape : public TaggedShape {
public:
    using TaggedShape::TaggedShape;
    void FillChoiceListByType(IdTextArray& arList) override
    {
        arList.push_back({u"First", u"1"});
        arList.push_back({u"Second", u"2"});
    }
    void ApplyStyleIndex(int nIndex) override { applied.push_back(nIndex); }
    std::vector<int> applied;
};

class RmtContextCore : public RmtCore {
public:
    void ExecuteContextCommand() override { executed.push_back(m_nPressedIconHandleId); }
    std::vector<int> executed;
};

// Design mode, one shape selected: an id of its choices applies that choice, any other id runs
// as a context command.
TEST_F(RunMode, AMenuIdOfTheSelectedShapeAppliesItsChoiceOrRunsAsAContextCommand)
{
    RmtContextCore canvas;
    LayOut(canvas, &page, 800, 600);
    auto* pShape = new RmtChoiceShape("m", CRect(0, 0, 10, 10));
    page.AddShape(pShape);
    canvas.AddToSelection(pShape);
    canvas.OnMenuShapeCommand(31051);
    EXPECT_EQ(pShape->applied, std::vector<int>{1});
    EXPECT_TRUE(canvas.executed.empty());
    for (const UINT nID : {31052u, 31005u})
        canvas.OnMenuShapeCommand(nID);
    EXPECT_EQ(pShape->applied, std::vector<int>{1});
    EXPECT_EQ(canvas.executed, (std::vector<int>{31052, 31005}));
}

}  // namespace

// A knob dragged along its track on the scroll view in run mode: the window shows it at its new
// place and the page again where it was, at every step of the drag; no trail is left.
TEST(RunModeView, AKnobDraggedAlongItsTrackLeavesNoTrail)
{
    FORegisterPipeShapes();
    std::unique_ptr<CFODataModel> page = MakePage(2000, 2000);
    page->GetFormProperties()->m_bWithGrid = FALSE;
    auto* pPath = new CFOPMovePathShape;
    FOPPointList points;
    points.Add(CPoint(60, 150));
    points.Add(CPoint(340, 150));
    pPath->CreateFromPoints(points);
    pPath->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, u"knob");
    FOSetKeyId1(pPath, u"track");
    page->AddShape(pPath);
    auto* pKnob = new CFORectShape;
    pKnob->Create(CRect(50, 130, 90, 170));
    pKnob->SetPropColor(P_ID_BK_COLOR, RGB(255, 0, 0));
    FOSetKeyId1(pKnob, u"knob");
    if (!pKnob->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, u"track")) {
        ASSERT_TRUE(pKnob->AddUserPropString(P_ID_LINK_MOVE_PATH_SHAPE, u"track", u"Move path"));
    }
    page->AddShape(pKnob);
    page->SetDesignMode(FALSE);
    CanvasFrame frame(page.get(), 400, 300);
    PageView& view = frame.View();
    auto device = [&](CPoint pt) {
        view.LPtoDPPoint(&pt);
        return pt;
    };
    auto shown = [&](CPoint ptLogical) {
        frame.Settle();
        QImage image;
        view.GrabClient(image);
        const CPoint p = device(ptLogical);
        const QRgb c = image.pixel(p.x, p.y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    };
    const COLORREF crKnob = shown(CPoint(62, 140));
    const COLORREF crPage = shown(CPoint(250, 250));
    ASSERT_NE(crKnob, crPage);
    view.CFOViewCore::OnMouseMove(0, device(CPoint(70, 150)));
    view.CFOViewCore::OnLButtonDown(MK_LBUTTON, device(CPoint(70, 150)));
    for (int x : {150, 230, 300}) {
        SCOPED_TRACE(x);
        view.CFOViewCore::OnMouseMove(MK_LBUTTON, device(CPoint(x, 150)));
        EXPECT_EQ(shown(CPoint(x - 8, 140)), crKnob) << "the knob at its new place";
        EXPECT_EQ(shown(CPoint(62, 140)), crPage) << "the page where the knob started";
        EXPECT_EQ(shown(CPoint(x - 30, 140)), crPage) << "the page where the knob was a step before";
    }
    view.CFOViewCore::OnLButtonUp(0, device(CPoint(300, 150)));
    EXPECT_EQ(shown(CPoint(292, 140)), crKnob);
    EXPECT_EQ(shown(CPoint(222, 140)), crPage);
}

// In form mode a click gives a push button its click adapter, which paints the face until a click
// on another shape ends the edit; a disabled button gets none.
TEST_F(RunMode, APushButtonKeepsItsClickAdapterUntilAnotherShapeIsClicked)
{
    const auto add = [&](const CRect& rc, const CString& strCaption) {
        auto* p = new CFOButtonShape;
        p->Create(rc, strCaption);
        page.AddShape(p);
        return p;
    };
    CFOButtonShape* pButton = add(CRect(100, 100, 200, 130), u"Go");
    CFOButtonShape* pOther = add(CRect(300, 100, 400, 130), u"Other");
    CFOButtonShape* pOff = add(CRect(500, 100, 600, 130), u"Off");
    pOff->SetPropBool(P_ID_DISABLED, TRUE);
    page.SetDesignMode(FALSE);
    const auto click = [&](CPoint pt) {
        core.LPtoDPPoint(&pt);
        core.OnMouseMove(0, pt);
        core.OnLButtonDown(MK_LBUTTON, pt);
        core.OnLButtonUp(0, pt);
    };
    click(CPoint(150, 115));
    EXPECT_EQ(core.m_pEditControlShape, pButton);
    EXPECT_NE(pButton->GetInplaceControl(), nullptr);
    click(CPoint(350, 115));
    EXPECT_EQ(pButton->GetInplaceControl(), nullptr) << "the first edit ended";
    EXPECT_NE(pOther->GetInplaceControl(), nullptr);
    click(CPoint(550, 115));
    EXPECT_EQ(pOff->GetInplaceControl(), nullptr);
    core.ResetToIdle();
    page.SetDesignMode(TRUE);
}

// A marquee on the scroll view in run mode asks the canvas for a timer when drawn; each tick of
// that window timer moves its text one character on and redraws it; the design-mode command stops
// the timer at the next draw and puts the text back at its start.
TEST(RunModeView, AMarqueeRunsOnTheCanvasTimerUntilDesignMode)
{
    FORegisterFormControls();
    constexpr UINT kDesignModeCommand = 41122;
    std::unique_ptr<CFODataModel> page = MakePage(2000, 2000);
    page->GetFormProperties()->m_bWithGrid = FALSE;
    auto* pMarquee = dynamic_cast<CFOMarqueeShape*>(page->CreateShapeByType(20, CRect(40, 40, 240, 80), CString(), nullptr));
    ASSERT_NE(pMarquee, nullptr);
    pMarquee->SetCaption(u"WWWW");
    pMarquee->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
    page->AddShape(pMarquee);
    pMarquee->Release();
    page->SetDesignMode(FALSE);
    CanvasFrame frame(page.get(), 400, 300);
    PageView& view = frame.View();
    frame.Settle();
    const int nTimer = pMarquee->GetTimerId();
    ASSERT_GT(nTimer, 0) << "drawn in run mode, the marquee runs";
    CRect rc(40, 40, 240, 80);
    view.LPtoDPRect(&rc);
    const auto shown = [&] {
        frame.Settle();
        QImage image;
        view.GrabClient(image);
        return image.copy(QRect(rc.left, rc.top, rc.Width(), rc.Height()));
    };
    const QImage before = shown();
    view.SendMessage(WM_TIMER, static_cast<WPARAM>(nTimer), 0);
    EXPECT_EQ(pMarquee->GetScrollPos(), 1);
    EXPECT_NE(shown(), before) << "the tick redraws the text one character on";

    view.SendMessage(WM_COMMAND, kDesignModeCommand, 0);
    ASSERT_TRUE(page->IsDesignMode());
    EXPECT_EQ(shown(), before) << "back at the first character";
    EXPECT_EQ(pMarquee->GetTimerId(), -1);
    EXPECT_EQ(pMarquee->GetScrollPos(), 0);
}
