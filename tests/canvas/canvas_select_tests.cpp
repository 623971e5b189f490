// The canvas's selection on a real page: who may enter, the order, the primary shape, the
// frame of a multi-selection, change reports, tab-order clicks and the repaint of lists.
#include "canvas_select_support.h"

#include "cmdtarget.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "support/foglobals.h"
#include "wnd.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the canvas core's selection by calling its methods directly and reading back what they
// leave behind: the selected list, the snapshot and backup lists, the frame points, the recorded
// rectangles and the change reports. Each test runs on a fresh fixture, but the cases inside a
// test share one core, so they clear the selection and the recorders before the step they measure.
// Rectangles are compared in device units, and expected values start as logical rectangles that
// the fixture's helpers convert. State that would normally come from a press or an editor is often
// planted in the core's members first.
class CanvasSelect : public SelectPage {};

// Four entry points get the same five-entry list: three shapes that must be refused and a good one
// given twice. The expected "good" therefore checks the refusals and the dropping of a duplicate
// at once, whichever way the shapes come in.
TEST_F(CanvasSelect, HiddenAndSelectProtectedShapesNeverEnter)
{
    using Select = std::function<void(CFOViewCore&, CFOCompList&)>;
    // Each way is reduced to the same signature so that one loop can run them all. A way added
    // here is checked against the same refusals.
    const std::vector<std::pair<const char*, Select>> ways = {
        {"add", [](CFOViewCore& c, CFOCompList& l) { for (CFODrawShape* p : FOShapesOf(&l)) c.AddToSelection(p); }},
        {"list", [](CFOViewCore& c, CFOCompList& l) { c.SelectShapeList(&l, TRUE); }},
        {"array", [](CFOViewCore& c, CFOCompList& l) {
             FOPContainer a;
             for (CFODrawShape* p : FOShapesOf(&l))
                 a.Append(p);
             c.SelectShapeArray(&a, TRUE);
         }},
        {"replace", [](CFOViewCore& c, CFOCompList& l) {
             const BOOL bInvalidate = TRUE;
             c.ReplaceSelectionByList(&l, &bInvalidate);
         }},
    };
    auto* pHidden = Add("hidden", CRect(0, 0, 10, 10));
    const BOOL bOff = FALSE;
    // Visibility has two sources, the shape's own flag and the P_ID_VISIBLE property. One shape is
    // hidden by each, because either of them alone must keep a shape out.
    pHidden->SetVisible(&bOff);
    auto* pPropHidden = Add("prop", CRect(20, 0, 30, 10));
    pPropHidden->SetPropBool(P_ID_VISIBLE, FALSE);
    auto* pProtected = Add("protected", CRect(40, 0, 50, 10));
    pProtected->SetSelectProtect(TRUE);
    auto* pGood = Add("good", CRect(60, 0, 70, 10));
    for (const auto& [name, select] : ways) {
        SCOPED_TRACE(name);
        // Without this clear the good shape left by the previous way would already satisfy the
        // expectation, even if the next way added nothing.
        core.ClearSelection(FALSE, TRUE, TRUE);
        CFOCompList list;
        for (CFODrawShape* p : {static_cast<CFODrawShape*>(pHidden), static_cast<CFODrawShape*>(pPropHidden),
                                static_cast<CFODrawShape*>(pProtected), static_cast<CFODrawShape*>(pGood), static_cast<CFODrawShape*>(pGood)})
            list.AddTail(p);
        select(core, list);
        EXPECT_EQ(ListOrder(core.m_listSelected), "good");
    }
    // Refused alone, the shape still resets the rotation point and marks the frame dirty.
    core.ClearSelection(FALSE, TRUE, TRUE);
    // Both values are planted as the opposite of what is expected, so the checks below can pass
    // only if the refused call itself changed them.
    core.m_ptRotateHandleStart = CPoint(5, 5);
    core.m_bSelectionChanged = FALSE;
    core.AddToSelection(pHidden);
    EXPECT_TRUE(core.m_listSelected.IsEmpty());
    EXPECT_EQ(core.m_ptRotateHandleStart, CPoint(-1, -1));
    EXPECT_TRUE(core.m_bSelectionChanged);

    // A hidden or select-protected composite neither enters nor takes its children's place.
    auto* pChild = new TaggedShape("child", CRect(80, 0, 90, 10), &live);
    auto* pGroup = new CFOCompositeShape;
    pGroup->AddChild(pChild);
    page.AddShape(pGroup);
    for (const char* how : {"hidden", "protected"}) {
        SCOPED_TRACE(how);
        // Exactly one obstacle is active in each pass: "hidden" gives bShow FALSE with protection
        // off, "protected" gives bShow TRUE with protection on. Setting both each time also undoes
        // the previous pass.
        const BOOL bShow = std::string(how) != "hidden";
        pGroup->SetVisible(&bShow);
        pGroup->SetSelectProtect(!bShow ? FALSE : TRUE);
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pGood);
        core.AddToSelection(pChild);
        core.AddToSelection(pGroup);
        // The two are the good shape and the child. Had the group been accepted it would have
        // pushed its child out, and the count would still be 2, so the two lookups below are
        // needed to tell the cases apart.
        EXPECT_EQ(core.GetSelectionCount(), 2);
        EXPECT_TRUE(core.m_listSelected.Find(pChild));
        EXPECT_FALSE(core.m_listSelected.Find(pGroup));
    }
}

// The order of the selection comes from the tab order and not from the order of the calls. Five
// then two gives "two five", and adding two a second time changes nothing.
TEST_F(CanvasSelect, SelectionKeepsAscendingTabOrder)
{
    auto* pFive = Add("five", CRect(0, 0, 10, 10));
    auto* pTwo = Add("two", CRect(20, 0, 30, 10));
    auto* pNine = Add("nine", CRect(40, 0, 50, 10));
    pFive->SetTabOrder(5);
    pTwo->SetTabOrder(2);
    pNine->SetTabOrder(9);
    core.AddToSelection(pFive);
    core.AddToSelection(pTwo);
    EXPECT_EQ(ListOrder(core.m_listSelected), "two five");
    core.AddToSelection(pNine);
    core.AddToSelection(pTwo);
    EXPECT_EQ(ListOrder(core.m_listSelected), "two five nine");
    core.RemoveFromSelection(pFive);
    EXPECT_EQ(ListOrder(core.m_listSelected), "two nine");

    CFOCompList list;
    list.AddTail(pNine);
    list.AddTail(pFive);
    list.AddTail(pTwo);
    // The list arrives as nine, five, two and is still stored ascending. The snapshot holds what
    // was selected just before the call, which is "two nine" because five had been removed.
    core.SelectShapeList(&list, TRUE);
    EXPECT_EQ(ListOrder(core.m_listSelected), "two five nine");
    EXPECT_EQ(ListOrder(core.m_listPrevSelected), "two nine");
}

TEST_F(CanvasSelect, CompositeReplacesItsSelectedChildren)
{
    auto* pOther = Add("other", CRect(200, 0, 210, 10));
    auto* pChildA = new TaggedShape("childA", CRect(0, 0, 10, 10), &live);
    auto* pChildB = new TaggedShape("childB", CRect(20, 0, 30, 10), &live);
    auto* pGroup = new CFOCompositeShape;
    pGroup->AddChild(pChildA);
    pGroup->AddChild(pChildB);
    page.AddShape(pGroup);
    core.AddToSelection(pChildA);
    core.AddToSelection(pOther);
    core.AddToSelection(pChildB);
    ASSERT_EQ(core.GetSelectionCount(), 3);
    core.AddToSelection(pGroup);
    // Three were selected; the group takes the place of its two children and the unrelated shape
    // stays, so 3 - 2 + 1 = 2.
    EXPECT_EQ(core.GetSelectionCount(), 2);
    EXPECT_TRUE(core.m_listSelected.Find(pGroup));
    EXPECT_TRUE(core.m_listSelected.Find(pOther));
    EXPECT_FALSE(core.m_listSelected.Find(pChildA));
}

TEST_F(CanvasSelect, OnePrimaryShape)
{
    auto shapes = AddRow(3);
    for (CFODrawShape* p : shapes)
        core.AddToSelection(p);
    // Finding only looks for a flag, and adding shapes sets none, so the answer is null although
    // three shapes are selected. Ensuring is the call that sets a flag.
    EXPECT_EQ(core.FindPrimarySelected(), nullptr);
    // No flag: the first is flagged and answered.
    EXPECT_EQ(core.EnsurePrimarySelected(), shapes[0]);
    EXPECT_EQ(core.FindPrimarySelected(), shapes[0]);
    // Flags on the first and the third: the third loses it and nothing new is answered.
    shapes[2]->SetCurrentMark(1);
    // Null here does not mean that there is no primary shape, as the first still carries its mark.
    // It means that no shape had to be newly flagged, so a caller that wants the primary shape
    // must use the find call.
    EXPECT_EQ(core.EnsurePrimarySelected(), nullptr);
    EXPECT_EQ(shapes[0]->GetCurrentMark(), 1);
    EXPECT_EQ(shapes[2]->GetCurrentMark(), 0);
    core.ClearSelection(FALSE, TRUE, TRUE);
    EXPECT_EQ(core.EnsurePrimarySelected(), nullptr);
}

// A report depends on comparing the selection with m_listPrevSelected, which SelectShapeList fills
// with the selection it replaces. Selecting the same two shapes again makes both lists equal, and
// the check stays silent.
TEST_F(CanvasSelect, ChangeReportsFollowTheSnapshot)
{
    auto shapes = AddRow(3);
    CFOCompList two;
    two.AddTail(shapes[0]);
    two.AddTail(shapes[1]);
    core.SelectShapeList(&two, TRUE);
    core.CheckSelectionChanged(FALSE);
    EXPECT_EQ(core.hooks.size(), 1u);
    // The same shapes again: no report unless forced.
    core.SelectShapeList(&two, TRUE);
    core.CheckSelectionChanged(FALSE);
    EXPECT_EQ(core.hooks.size(), 1u);
    core.CheckSelectionChanged(TRUE);
    EXPECT_EQ(core.hooks.size(), 2u);
    // As many shapes, one of them another.
    core.RemoveFromSelection(shapes[1]);
    // The selection goes from a and b to a and c. Both hold two shapes, so comparing the counts
    // alone would miss the change.
    core.AddToSelection(shapes[2]);
    core.CheckSelectionChanged(FALSE);
    EXPECT_EQ(core.hooks.size(), 3u);
    // Nothing before and nothing now: no report even when forced.
    core.ClearSelection(FALSE, TRUE, TRUE);
    // Clearing can leave the old shapes in the snapshot, and that would itself count as a change.
    // Emptying it by hand gives the case where both sides are empty, in which even the forced
    // check reports nothing.
    core.m_listPrevSelected.RemoveAll();
    core.CheckSelectionChanged(TRUE);
    EXPECT_EQ(core.hooks.size(), 3u);
}

TEST_F(CanvasSelect, FrameOfAMultiSelection)
{
    auto* pLeft = Add("left", CRect(0, 0, 40, 50));
    auto* pRight = Add("right", CRect(60, 10, 100, 40));
    const int e = core.GetHandleExtent();
    EXPECT_EQ(e, 21);  // seven handle sizes; no window converts them
    // The two shapes span (0, 0) to (100, 50). The points run clockwise from the top left, with
    // corners at even indexes and edge middles at odd ones, so indexes 0 and 4 are opposite
    // corners and describe the whole frame in the shorter checks below.
    const std::vector<CPoint> expected = {{0, 0}, {50, 0}, {100, 0}, {100, 25}, {100, 50}, {50, 50}, {0, 50}, {0, 25}};
    auto framePoints = [&] {
        std::vector<CPoint> points;
        for (int i = 0; i < core.m_arMultiFrameHandles.GetSize(); ++i)
            points.push_back(core.m_arMultiFrameHandles[i]);
        return points;
    };
    using Select = std::function<void()>;
    const std::vector<std::pair<const char*, Select>> ways = {
        {"add", [&] { core.AddToSelection(pLeft); core.AddToSelection(pRight); }},
        {"select all", [&] { core.SelectAllShapes(); }},
    };
    for (const auto& [name, select] : ways) {
        SCOPED_TRACE(name);
        core.ClearSelection(FALSE, TRUE, TRUE);
        EXPECT_EQ(core.m_arMultiFrameHandles.GetSize(), 0);
        select();
        EXPECT_EQ(framePoints(), expected);
        // The rotation point sits above the middle of the top edge: x is (0 + 100) / 2 = 50 and y
        // is 0 - 21 = -21.
        EXPECT_EQ(core.m_ptRotateHandleStart, CPoint(50, -e));
    }

    // A list added to a selection frames the shapes it added.
    core.ClearSelection(FALSE, TRUE, TRUE);
    core.AddToSelection(pLeft);
    auto* pFar = Add("far", CRect(200, 100, 240, 150));
    CFOCompList added;
    added.AddTail(pRight);
    added.AddTail(pFar);
    // With FALSE the list joins the selection instead of replacing it. All three shapes end up
    // selected, but the frame spans just the two from the list: (60, 10, 100, 40) and (200, 100,
    // 240, 150) give (60, 10) to (240, 150), with the rotation point at x = 150 and y = 10 - 21 =
    // -11.
    core.SelectShapeList(&added, FALSE);
    EXPECT_EQ(core.GetSelectionCount(), 3);
    ASSERT_EQ(core.m_arMultiFrameHandles.GetSize(), 8);
    EXPECT_EQ(core.m_arMultiFrameHandles[0], CPoint(60, 10));
    EXPECT_EQ(core.m_arMultiFrameHandles[4], CPoint(240, 150));
    EXPECT_EQ(core.m_ptRotateHandleStart, CPoint(150, 10 - e));
    // Protecting the far shape keeps it out of the next select-all, so the frame returns to the
    // left and right shapes and the expected points hold again.
    pFar->SetSelectProtect(TRUE);
    core.ClearSelection(FALSE, TRUE, TRUE);
    core.SelectAllShapes();

    // Rebuilt from the list's position rectangles.
    core.m_arMultiFrameHandles.RemoveAll();
    // The array was emptied just before, so the eight points checked next can come only from this
    // call.
    core.RebuildMultiFrame();
    const CRect rcList = Union(pLeft->GetNormalRect(), pRight->GetNormalRect());
    ASSERT_EQ(core.m_arMultiFrameHandles.GetSize(), 8);
    EXPECT_EQ(core.m_arMultiFrameHandles[0], rcList.TopLeft());
    EXPECT_EQ(core.m_arMultiFrameHandles[4], rcList.BottomRight());
    EXPECT_EQ(core.m_ptRotateHandleStart, CPoint(rcList.CenterPoint().x, -e));

    CFOShapeHandleList handles;
    core.CollectSelectionFrameHandles(&handles);
    ASSERT_EQ(handles.GetHandleCount(), 8);
    // Types are numbered row by row while the points run clockwise, so the two orders differ.
    // Index 3, the middle of the right edge at (100, 25), has type 5, and index 7, the middle of
    // the left edge at (0, 25), has type 4.
    const int types[8] = {1, 2, 3, 5, 8, 7, 6, 4};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(handles.GetHandle(i)->GetType(), types[i]);
        EXPECT_EQ(handles.GetHandle(i)->GetPoint(), expected[i]);
    }
    // Valid indexes are 0 to 7. The values just outside either end answer null, so a caller must
    // check the result.
    EXPECT_EQ(core.CreateSelectionFrameHandle(8), nullptr);
    EXPECT_EQ(core.CreateSelectionFrameHandle(-1), nullptr);

    // One shape left: the old points stay, the rotation point goes.
    core.ClearSelection(FALSE, TRUE, TRUE);
    core.SelectAllShapes();
    core.ClearSelection(FALSE, TRUE, TRUE);
    core.AddToSelection(pLeft);
    core.AddToSelection(pRight);
    core.m_arMultiFrameHandles.RemoveAll();
    core.SelectAllShapes();
    core.RemoveFromSelection(pRight);
    EXPECT_EQ(core.m_ptRotateHandleStart, CPoint(-1, -1));
    CFOShapeHandleList none;
    // With a single shape selected no frame handles are collected, whatever points the array still
    // holds from the earlier multi-selection.
    core.CollectSelectionFrameHandles(&none);
    EXPECT_EQ(none.GetHandleCount(), 0);

    // With the frame option off a multi-selection has neither.
    core.ClearSelection(FALSE, TRUE, TRUE);
    // The option affects the frame and its rotation point, not the selection: both shapes are
    // still selected below.
    core.m_bMultiFrameEnabled = FALSE;
    core.SelectAllShapes();
    EXPECT_EQ(core.GetSelectionCount(), 2);
    EXPECT_EQ(core.m_arMultiFrameHandles.GetSize(), 0);
    EXPECT_EQ(core.m_ptRotateHandleStart, CPoint(-1, -1));
}

// The page keeps the handle extent and the hit tolerance of the canvas's zoom; the tolerance
// never falls below 2, and the rotation point of a selection moves with the extent. Without a
// window the extent stays in pixels.
TEST_F(CanvasSelect, HandleMetricsFollowTheZoom)
{
    Add("a", CRect(0, 0, 40, 50));
    Add("b", CRect(60, 10, 100, 40));
    core.SelectAllShapes();
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"canvas", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
    // The extent is rounded: 21 pixels at 200 percent are 10.5, giving 11, and at 400 percent
    // 5.25, giving 5. The tolerance is 8 / 4 = 2 at 400 percent and stays 2 at 1600, where 8 / 16
    // would fall below the minimum. The last row has no window: the extent stays 21 but the
    // tolerance still follows the zoom.
    const struct {
        BOOL bWindow;
        int nZoom;
        int nExtent, nTolerance;  // logical units of 21 and 8 pixels
    } cases[] = {{TRUE, 100, 21, 8}, {TRUE, 200, 11, 4}, {TRUE, 400, 5, 2}, {TRUE, 1600, 1, 2}, {FALSE, 400, 21, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nZoom);
        core.SetCanvasWnd(c.bWindow ? &wnd : nullptr);
        core.SetZoomPercent(c.nZoom, c.nZoom);
        // The window and the zoom must be set first, as this call works out the new metrics from
        // them. It also moves the rotation point of the existing selection, without the shapes
        // being selected again.
        core.UpdateHandleMetrics();
        EXPECT_EQ(page.GetRotateHandleDistance(), c.nExtent);
        EXPECT_EQ(page.GetHitWidth(), c.nTolerance);
        EXPECT_EQ(core.m_ptRotateHandleStart, CPoint(50, -c.nExtent));
    }
    // The window is a local variable and the core is a fixture member that outlives it, so the
    // core must drop its pointer before the test returns.
    core.SetCanvasWnd(nullptr);
    core.SetZoomPercent(100, 100);
}

// Both a rotation-protected shape and a shape without frame handles switch m_bMultiFrameRotatable
// off when selected alone. Each shape goes in by replacement and by addition, since both ways have
// to set the flag. The free shape comes first and shows that the flag can be on.
TEST_F(CanvasSelect, RotateProtectedSingleShapeTurnsRotationOff)
{
    auto* pFree = Add("free", CRect(0, 0, 10, 10));
    auto* pFixed = Add("fixed", CRect(20, 0, 30, 10));
    pFixed->SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    auto* pFrameless = Add("frameless", CRect(40, 0, 50, 10));
    pFrameless->SetFrameHandles(FALSE);
    const BOOL bInvalidate = FALSE;
    for (auto [pShape, bRotatable] :
         {std::pair<CFODrawShape*, BOOL>{pFree, TRUE}, {pFixed, FALSE}, {pFrameless, FALSE}}) {
        CFOCompList list;
        list.AddTail(pShape);
        core.ReplaceSelectionByList(&list, &bInvalidate);
        EXPECT_EQ(core.m_bMultiFrameRotatable, bRotatable) << TagOf(pShape);
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pShape);
        EXPECT_EQ(core.m_bMultiFrameRotatable, bRotatable) << TagOf(pShape);
    }
    // Two shapes: the frame rotates whatever one of them says.
    core.AddToSelection(pFree);
    // The last pass left the frameless shape selected, so adding the free one makes two. The flag
    // goes from off to on although one of the two refuses rotation by itself.
    EXPECT_TRUE(core.m_bMultiFrameRotatable);
}

TEST_F(CanvasSelect, ClearingRepaintsOnlyAMultiSelection)
{
    auto shapes = AddRow(2);
    core.AddToSelection(shapes[0]);
    core.rects.clear();
    // Repainting is asked for, yet a single selected shape yields no rectangle. The old selection
    // is still kept in the snapshot.
    core.ClearSelection(TRUE, TRUE, TRUE);
    EXPECT_TRUE(core.rects.empty());
    EXPECT_EQ(ListOrder(core.m_listPrevSelected), "a");

    core.SelectAllShapes();
    core.rects.clear();
    core.ClearSelection(TRUE, TRUE, TRUE);
    ASSERT_EQ(core.rects.size(), 1u);
    // The shapes' position rectangles and the rotation point 21 above them.
    const CRect rcShapes = Union(shapes[0]->GetNormalRect(), shapes[1]->GetNormalRect());
    // The top is -21 because the shapes start at y = 0 and the rotation point lies one handle
    // extent higher. Leaving that point out of the repaint would leave its handle on the screen.
    // Grown then adds the usual margins.
    EXPECT_EQ(Bounds(core.rects[0]), Bounds(Grown(CRect(0, -21, rcShapes.right, rcShapes.bottom))));
    EXPECT_TRUE(core.m_listSelected.IsEmpty());
    EXPECT_EQ(core.m_arMultiFrameHandles.GetSize(), 0);
}

TEST_F(CanvasSelect, InvalidatedRectangleCarriesTheHandleMargin)
{
    // A rectangle with no width or no height counts as empty and is dropped before any margin is
    // added. Otherwise the margin would turn it into a visible area.
    core.InvalidateShapeRect(CRect(10, 10, 10, 40));
    core.InvalidateShapeRect(CRect(10, 10, 40, 10));
    EXPECT_TRUE(core.rects.empty());
    // Design mode: 3 / 2 + 4 = 5 pixels, then 2 sideways and 20 up and down.
    core.InvalidateShapeRect(CRect(10, 10, 40, 40));
    ASSERT_EQ(core.rects.size(), 1u);
    // In numbers, (10, 10, 40, 40) becomes (3, -15, 47, 65) before the conversion to device units:
    // 5 + 2 = 7 sideways and 5 + 20 = 25 up and down.
    EXPECT_EQ(Bounds(core.rects[0]), Bounds(Device(CRect(10 - 7, 10 - 25, 40 + 7, 40 + 25))));
    // Run mode: 2 pixels, then the same.
    page.SetDesignMode(FALSE);
    core.InvalidateShapeRect(CRect(10, 10, 40, 40));
    ASSERT_EQ(core.rects.size(), 2u);
    EXPECT_EQ(Bounds(core.rects[1]), Bounds(Device(CRect(10 - 4, 10 - 22, 40 + 4, 40 + 22))));
    // Locked or without a page: nothing.
    core.SetUpdateLock(TRUE);
    core.InvalidateShapeRect(CRect(10, 10, 40, 40));
    core.SetUpdateLock(FALSE);
    core.AttachModel(nullptr);
    EXPECT_EQ(core.rects.size(), 2u);
}

TEST_F(CanvasSelect, TypingInPlaceRepaintsWhereAShrunkShapeStood)
{
    // A tall box that fits its text about its middle shrinks to one line as it is typed in.
    TaggedShape* a = Add("a", CRect(100, 100, 200, 300));
    a->SetPropBool(P_ID_AUTO_RESIZE, TRUE);
    a->SetPropBool(P_ID_EXPANDEDITCENTER, TRUE);
    a->SetCaption(u"x");
    // Taken before the edit, because the shape's own rectangle no longer tells where it stood once
    // the text has resized it.
    const CRect rcBefore = Device(a->GetNormalRect());
    // The handler is called without a running editor, so the shape being edited is planted by hand
    // and taken out again right after the call.
    core.m_pEditTextShape = a;
    core.rects.clear();
    core.OnInplaceEditChange();
    core.m_pEditTextShape = nullptr;
    // The box starts 200 high. If it did not shrink clearly, the old area would be covered by the
    // new one and the check below would prove nothing.
    ASSERT_LT(a->GetNormalRect().Height(), 100);
    CRect rcAll;
    for (const CRect& rc : core.rects)
        rcAll.UnionRect(rcAll, rc);
    CRect rcCovered;
    // The old area cut with everything repainted must give the old area back, so no part of it was
    // missed. Repainting more than that is allowed.
    rcCovered.IntersectRect(rcAll, rcBefore);
    EXPECT_EQ(Bounds(rcCovered), Bounds(rcBefore));
}

TEST_F(CanvasSelect, LongListsRepaintAsOneRectangle)
{
    page.SetDesignMode(FALSE);
    core.m_bRefreshEach = TRUE;
    struct Case {
        int nShapes;
        size_t nRects;
    };
    // With m_bRefreshEach on in run mode, up to 50 shapes are repainted one by one and from 51 on
    // as a single rectangle. The cases 50 and 51 stand on either side of that limit.
    for (const Case& c : {Case{3, 3}, Case{50, 50}, Case{51, 1}}) {
        CFOCompList list;
        for (int i = 0; i < c.nShapes; ++i)
            list.AddTail(Add("s", CRect(20 * i, 0, 20 * i + 10, 10)));
        core.rects.clear();
        core.RefreshShapeList(&list, CPoint(0, 0));
        EXPECT_EQ(core.rects.size(), c.nRects) << c.nShapes;
        // Uniting a long list must not switch the option off, or the next short list would be
        // united too.
        EXPECT_TRUE(core.m_bRefreshEach);
    }
    // Design mode always unites, and reaches the extra point.
    page.SetDesignMode(TRUE);
    CFOCompList list;
    auto* pX = Add("x", CRect(0, 0, 10, 10));
    auto* pY = Add("y", CRect(20, 0, 30, 10));
    list.AddTail(pX);
    list.AddTail(pY);
    const CRect rcBoth = Union(Outline(pX), Outline(pY));
    core.rects.clear();
    // The extra point (60, 70) lies beyond both shapes and so sets the right and bottom edges,
    // while left and top still come from the outlines. The point (-1, -1) used further down stands
    // for no point and leaves the union as it is.
    core.RefreshShapeList(&list, CPoint(60, 70));
    ASSERT_EQ(core.rects.size(), 1u);
    EXPECT_EQ(Bounds(core.rects[0]), Bounds(Grown(CRect(rcBoth.left, rcBoth.top, 60, 70))));
    core.rects.clear();
    core.RefreshShapeList(&list, CPoint(-1, -1));
    ASSERT_EQ(core.rects.size(), 1u);
    EXPECT_EQ(Bounds(core.rects[0]), Bounds(Grown(rcBoth)));
}

// A hidden shape's area is repainted with a list in design mode, never in run mode; the plain
// shape repaint leaves it out in both.
TEST_F(CanvasSelect, HiddenShapesInAListRepaint)
{
    auto* pShown = Add("shown", CRect(0, 0, 10, 10));
    auto* pHidden = Add("hidden", CRect(200, 200, 210, 210));
    const BOOL bOff = FALSE;
    pHidden->SetVisible(&bOff);
    CFOCompList list;
    list.AddTail(pShown);
    list.AddTail(pHidden);
    const struct {
        BOOL bDesign;
        bool bShapesOnly;  // RefreshShapes rather than RefreshShapeList
        bool bHiddenReached;
    } cases[] = {{TRUE, false, true}, {TRUE, true, false}, {FALSE, false, false}, {FALSE, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bDesign << " " << c.bShapesOnly);
        page.SetDesignMode(c.bDesign);
        core.rects.clear();
        if (c.bShapesOnly)
            core.RefreshShapes(&list, CPoint(0, 0));
        else
            core.RefreshShapeList(&list, CPoint(0, 0));
        ASSERT_EQ(core.rects.size(), 1u);
        CRect rcWith;
        // A test for containment: uniting with the hidden shape's outline leaves the recorded
        // rectangle unchanged exactly when the outline already lies inside it.
        rcWith.UnionRect(core.rects[0], Device(Outline(pHidden)));
        EXPECT_EQ(Bounds(rcWith) == Bounds(core.rects[0]), c.bHiddenReached);
        EXPECT_TRUE(core.rects[0].PtInRect(Device(Outline(pShown)).CenterPoint()));
    }
    page.SetDesignMode(TRUE);
}

TEST_F(CanvasSelect, TabOrderClicks)
{
    auto shapes = AddRow(3);
    for (int i = 0; i < 3; ++i) {
        // A shape without this property counts as tab-order protected, so it is switched off
        // explicitly to let the clicks renumber the shapes.
        shapes[i]->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
        shapes[i]->SetTabOrder(i + 1);
    }
    core.m_nTabOrderEditing = 1;
    // Clicks hand out 1, 2, 3 and then keep handing out the largest.
    const std::vector<std::pair<int, int>> clicks = {{2, 1}, {1, 2}, {0, 3}, {1, 3}};
    for (const auto& [nShape, nNumber] : clicks) {
        core.AssignTabOrderAt(DeviceCentre(shapes[nShape]));
        EXPECT_EQ(shapes[nShape]->GetTabOrder(), nNumber) << nShape;
        EXPECT_EQ(core.m_nTabOrderCounter, nNumber);
    }
    std::set<int> numbers;
    for (CFODrawShape* p : shapes)
        numbers.insert(p->GetTabOrder());
    // Three shapes with three different numbers means no duplicates. The middle shape took 3 in
    // the last click, so the first one, which held it, must have been moved to a free number.
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3}));
    // A click on empty canvas ends the mode.
    core.rects.clear();
    CPoint ptEmpty(500, 500);
    // Clicks are passed in device coordinates, so the empty spot is converted from logical units
    // first.
    core.LPtoDPPoint(&ptEmpty);
    core.AssignTabOrderAt(ptEmpty);
    EXPECT_EQ(core.m_nTabOrderEditing, 0);
    EXPECT_EQ(core.m_nTabOrderCounter, 0);
    EXPECT_EQ(core.rects.size(), 1u);
}

TEST_F(CanvasSelect, SelectAllAndItsMenuEntry)
{
    CCmdUI cmd;
    core.OnUpdateEditSelectAll(&cmd);
    EXPECT_FALSE(cmd.m_bEnabled);  // no shapes
    auto shapes = AddRow(3);
    shapes[1]->SetSelectProtect(TRUE);
    core.OnUpdateEditSelectAll(&cmd);
    EXPECT_TRUE(cmd.m_bEnabled);
    core.OnEditSelectAll();
    EXPECT_EQ(ListOrder(core.m_listSelected), "a c");
    // The protected shape is not selected, but it does not count as missing either: two of three
    // shapes are selectable and both are selected.
    EXPECT_TRUE(core.AreAllShapesSelected());
    EXPECT_EQ(core.CountSelectableShapes(), 2);

    core.ClearSelection(FALSE, TRUE, TRUE);
    page.SetDesignMode(FALSE);
    core.OnUpdateEditSelectAll(&cmd);
    EXPECT_FALSE(cmd.m_bEnabled);
    // The command is called although its menu entry is disabled. It must refuse run mode by
    // itself, as it does not rely on the menu state.
    core.OnEditSelectAll();
    EXPECT_TRUE(core.m_listSelected.IsEmpty());

    page.SetDesignMode(TRUE);
    shapes[0]->SetSelectProtect(TRUE);
    shapes[2]->SetSelectProtect(TRUE);
    core.OnEditSelectAll();
    EXPECT_TRUE(core.m_listSelected.IsEmpty());
    EXPECT_FALSE(core.AreAllShapesSelected());
}

TEST_F(CanvasSelect, SelectAllRepaintsThePageOrEveryShape)
{
    auto shapes = AddRow(2);
    TaggedShape* pFar = Add("far", CRect(600, 500, 640, 530));
    // The far shape cannot be selected, yet its area must be repainted too. It sets the corner
    // (640, 530) that the case without page layout has to reach, while with page layout the whole
    // 1000 by 1000 canvas is expected.
    pFar->SetSelectProtect(TRUE);
    struct Case {
        BOOL bPageLayout;
        CRect rcReached;  // logical
    };
    for (const Case& c : {Case{FALSE, CRect(0, 0, 640, 530)}, Case{TRUE, CRect(0, 0, 1000, 1000)}}) {
        SCOPED_TRACE(c.bPageLayout);
        page.SetLayoutOptionA(c.bPageLayout);
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.rects.clear();
        core.OnEditSelectAll();
        EXPECT_EQ(ListOrder(core.m_listSelected), "a b");
        ASSERT_FALSE(core.rects.empty());
        CRect rcAll = core.rects[0];
        for (const CRect& rc : core.rects)
            rcAll.UnionRect(rcAll, rc);
        CRect rcWith;
        rcWith.UnionRect(rcAll, Device(c.rcReached));
        EXPECT_EQ(Bounds(rcWith), Bounds(rcAll));
    }
    page.SetLayoutOptionA(FALSE);
}

TEST_F(CanvasSelect, AListRepaintTakesTheFreeMirrorAxisAlong)
{
    TaggedShape* pShape = Add("x", CRect(0, 0, 10, 10));
    CFOCompList list;
    list.AddTail(pShape);
    core.m_bTransformMirror = TRUE;
    // The axis lies well away from the shape, so a repaint reaching (500, 700) must have included
    // it. The shape alone ends near (10, 10).
    core.CreateMirrorLine(CPoint(400, 600), CPoint(500, 700));
    ASSERT_NE(core.m_pMirrorAxis, nullptr);
    // FALSE refreshes through the list call and TRUE through the array call, since both have to
    // take the axis along.
    for (BOOL bArray : {FALSE, TRUE}) {
        SCOPED_TRACE(bArray);
        core.rects.clear();
        if (bArray)
            core.RefreshShapeArray(page.GetShapeList(), CPoint(0, 0));
        else
            core.RefreshShapeList(&list, CPoint(0, 0));
        ASSERT_EQ(core.rects.size(), 1u);
        CRect rcWith;
        rcWith.UnionRect(core.rects[0], Grown(CRect(0, 0, 500, 700)));
        EXPECT_EQ(Bounds(rcWith), Bounds(core.rects[0]));
    }
    core.EndMirrorMode();
}

TEST_F(CanvasSelect, SelectingOneShapeAlone)
{
    auto shapes = AddRow(3);
    core.SelectAllShapes();
    // Reports the select-all first, so the count stands at 1 and the second report expected below
    // belongs to selecting the one shape.
    core.CheckSelectionChanged(FALSE);
    core.rects.clear();
    core.SelectShapeAlone(shapes[1]);
    EXPECT_EQ(ListOrder(core.m_listSelected), "b");
    EXPECT_EQ(shapes[1]->GetCurrentMark(), 1);
    // The old selection's handles are erased with it.
    ASSERT_FALSE(core.rects.empty());
    EXPECT_EQ(Bounds(core.rects.back()), Bounds(Grown(Union(Outline(shapes[0]), Outline(shapes[1]), Outline(shapes[2])))));
    EXPECT_EQ(core.hooks.size(), 2u);
    // Again: the list is kept, the shape redrawn, nothing reported.
    core.rects.clear();
    core.SelectShapeAlone(shapes[1]);
    EXPECT_EQ(ListOrder(core.m_listSelected), "b");
    ASSERT_EQ(core.rects.size(), 1u);
    EXPECT_EQ(Bounds(core.rects[0]), Bounds(Grown(Outline(shapes[1]))));
    EXPECT_EQ(core.hooks.size(), 2u);
    // A hidden shape keeps the old selection.
    const BOOL bOff = FALSE;
    shapes[2]->SetVisible(&bOff);
    // The refusal has to come before the old selection is cleared, otherwise a click on a hidden
    // shape would leave nothing selected.
    core.SelectShapeAlone(shapes[2]);
    EXPECT_EQ(ListOrder(core.m_listSelected), "b");
    // A null shape does not even report a pending change.
    core.AddToSelection(shapes[0]);
    // The addition above has not been reported yet. A hidden shape would still cause that report,
    // while a null shape returns before the check, so the number of reports must not move.
    const std::size_t nReports = core.hooks.size();
    core.SelectShapeAlone(nullptr);
    EXPECT_EQ(ListOrder(core.m_listSelected), "b a");  // equal tab orders: in the order added
    EXPECT_EQ(core.hooks.size(), nReports);
}

TEST_F(CanvasSelect, TestsOverTheWholeSelection)
{
    // Nothing selected: all three hold.
    EXPECT_TRUE(core.AreAllSelectedVisible());
    EXPECT_TRUE(core.AreAllSelectedTabProtected());
    EXPECT_TRUE(core.AreAllSelectedFlat());
    auto shapes = AddRow(2);
    core.SelectAllShapes();
    EXPECT_TRUE(core.AreAllSelectedVisible());
    // A missing property is read differently by the two tests: without the tab-order property a
    // shape counts as protected, without the flat property it counts as not flat.
    EXPECT_TRUE(core.AreAllSelectedTabProtected());  // no tab-order property
    EXPECT_FALSE(core.AreAllSelectedFlat());         // no flat property
    shapes[0]->SetPropBool(P_ID_FLAT, TRUE);
    EXPECT_FALSE(core.AreAllSelectedFlat());
    shapes[1]->SetPropBool(P_ID_FLAT, TRUE);
    EXPECT_TRUE(core.AreAllSelectedFlat());
    shapes[1]->SetPropBool(P_ID_VISIBLE, FALSE);
    EXPECT_FALSE(core.AreAllSelectedVisible());
    shapes[0]->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
    EXPECT_FALSE(core.AreAllSelectedTabProtected());
}

// Only select-protected shapes are left out of the count; with none selectable nothing is "all
// selected".
TEST_F(CanvasSelect, AllSelectedCountsTheShapesThatMayBeSelected)
{
    auto shapes = AddRow(3);
    const struct {
        const char* pszProtected;  // tags of the select-protected shapes
        int nSelectable;
        const char* pszAfterSelectAll;
    } cases[] = {{"", 3, "a b c"}, {"b", 2, "a c"}, {"abc", 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszProtected);
        core.ClearSelection(FALSE, TRUE, TRUE);
        // The flag is written for each shape in every case, on or off, which also removes the
        // protection left by the case before. For "b" just the middle shape's tag is found.
        for (TaggedShape* p : shapes)
            p->SetSelectProtect(std::string(c.pszProtected).find(p->Tag()) != std::string::npos);
        EXPECT_EQ(core.CountSelectableShapes(), c.nSelectable);
        // Nothing is selected at this point, so the answer is no in all cases. After select-all it
        // becomes yes unless no shape could be selected.
        EXPECT_FALSE(core.AreAllShapesSelected());
        core.SelectAllShapes();
        EXPECT_EQ(ListOrder(core.m_listSelected), c.pszAfterSelectAll);
        EXPECT_EQ(core.AreAllShapesSelected(), c.nSelectable > 0);
    }
}

// A replacement keeps the selection it replaced and leaves the canvas idle with the arrow.
TEST_F(CanvasSelect, ReplacementKeepsTheOldSelectionAndEndsTheTool)
{
    auto shapes = AddRow(3);
    core.AddToSelection(shapes[0]);
    core.AddToSelection(shapes[1]);
    // A running press, a chosen drawing tool and the constrain flag are planted so that their
    // reset by the replacement can be seen.
    core.m_nTrackMode = 5;
    core.m_nDrawShapeType = 7;
    core.m_bForceConstrain = TRUE;
    core.cursors.clear();
    CFOCompList list;
    list.AddTail(shapes[2]);
    const BOOL bInvalidate = TRUE;
    core.ReplaceSelectionByList(&list, &bInvalidate);
    EXPECT_EQ(ListOrder(core.m_listSelectionBackup), "a b");
    EXPECT_EQ(ListOrder(core.m_listSelected), "c");
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_EQ(core.m_nDrawShapeType, 0);
    EXPECT_FALSE(core.m_bForceConstrain);
    // The whole record is compared, so the replacement has to set the cursor exactly once.
    EXPECT_EQ(core.cursors, std::vector<int>{32512});

    FOPContainer array;
    array.Append(shapes[0]);
    array.Append(shapes[1]);
    array.Append(shapes[0]);
    // The answer counts the shapes selected, not the entries given: three entries with one
    // repeated make 2. The backup then holds just "c", because each replacement overwrites it.
    EXPECT_EQ(core.ReplaceSelectionByArray(&array), 2);
    EXPECT_EQ(ListOrder(core.m_listSelectionBackup), "c");
    EXPECT_EQ(ListOrder(core.m_listSelected), "a b");
}

TEST_F(CanvasSelect, RemovingAShapeFromThePageUnrecorded)
{
    auto shapes = AddRow(3);
    core.AddToSelection(shapes[0]);
    core.AddToSelection(shapes[1]);
    core.CheckSelectionChanged(FALSE);
    core.hooks.clear();
    core.rects.clear();
    const int nLive = live;
    // The removed shape is not selected itself, yet the whole selection is cleared with it. As no
    // undo step is recorded, nothing keeps the shape alive and the live count drops at once.
    core.RemoveShapeFromPage(shapes[2]);
    EXPECT_TRUE(core.m_listSelected.IsEmpty());
    EXPECT_EQ(PageOrder(page), "a b");
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(live, nLive - 1) << "the page lets the shape go";
    // The old selection's handles are erased; no change is reported.
    ASSERT_FALSE(core.rects.empty());
    EXPECT_EQ(Bounds(core.rects.back()), Bounds(Grown(Union(Outline(shapes[0]), Outline(shapes[1])))));
    EXPECT_TRUE(core.hooks.empty());
    core.RemoveShapeFromPage(nullptr);
    EXPECT_EQ(PageOrder(page), "a b");
}

// A shape hidden by its own flag or by its property is not selected alone, but the change of
// the selection since the last report is still reported.
TEST_F(CanvasSelect, AHiddenShapeAloneStillReportsTheChange)
{
    auto shapes = AddRow(2);
    for (const bool bOwnFlag : {true, false}) {
        SCOPED_TRACE(bOwnFlag);
        const BOOL bShow = TRUE, bHide = FALSE;
        shapes[1]->SetVisible(&bShow);
        // Selecting everything and clearing leaves both shapes in the snapshot. Adding back just
        // the first then gives a selection that differs from it, which is the unreported change
        // this test needs.
        core.SelectAllShapes();
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(shapes[0]);
        core.hooks.clear();
        if (bOwnFlag) {
            shapes[1]->SetVisible(&bHide);
            // One source of visibility is hidden at a time: here the property stays on while the
            // flag is off. In the second pass the flag was switched on again above and the
            // property alone hides the shape.
            shapes[1]->SetPropBool(P_ID_VISIBLE, TRUE);
        } else {
            shapes[1]->SetPropBool(P_ID_VISIBLE, FALSE);
        }
        core.SelectShapeAlone(shapes[1]);
        EXPECT_EQ(ListOrder(core.m_listSelected), "a");
        EXPECT_EQ(core.hooks.size(), 1u);
    }
}

TEST_F(CanvasSelect, EndOfAPressOnASelectedShape)
{
    auto shapes = AddRow(3);
    for (BOOL bMulti : {FALSE, TRUE}) {
        SCOPED_TRACE(bMulti);
        // Starts from three selected shapes with a press pending on the middle one. Outside
        // multiple-select mode finishing the action narrows the selection to that shape; inside it
        // all three stay and the first becomes primary.
        core.SelectAllShapes();
        core.m_bMultiSelectMode = bMulti;
        core.m_bPressedOnShape = TRUE;
        core.m_pTrackShape = shapes[1];
        core.m_nTrackMode = 114;
        core.m_listPressSelection.AddTail(shapes[2]);
        core.m_nDrawShapeType = 5;
        core.m_bForceConstrain = TRUE;
        core.m_bDoubleClicked = TRUE;
        core.m_nPressedIconHandleId = 6003;
        core.rects.clear();
        core.FinishMouseAction();
        EXPECT_EQ(ListOrder(core.m_listSelected), bMulti ? "a b c" : "b");
        EXPECT_EQ(core.FindPrimarySelected(), bMulti ? shapes[0] : shapes[1]);
        EXPECT_TRUE(core.m_listPressSelection.IsEmpty());
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(core.m_nDrawShapeType, 0);
        EXPECT_FALSE(core.m_bForceConstrain);
        EXPECT_FALSE(core.m_bDoubleClicked);
        EXPECT_EQ(core.m_nPressedIconHandleId, 6000);
        EXPECT_EQ(core.cursors.back(), 32512);
        EXPECT_FALSE(core.rects.empty());
        // Finishing resets the mode, the tool and the press list but leaves this flag set, so
        // later code must not read it as a press that is still running.
        EXPECT_TRUE(core.m_bPressedOnShape);
        // Takes the mark off so that the next pass chooses its primary shape afresh. Otherwise the
        // middle shape would still carry it from the first pass and the first shape would not be
        // picked.
        core.FindPrimarySelected()->SetCurrentMark(0);
    }
    // In multiple-select mode a shape pressed outside a move press joins; otherwise it alone
    // stays selected, and a press on the single selected shape keeps it.
    const struct {
        BOOL bMulti;
        int nTrackMode;
        const char* pszBefore;
        int nTrack;
        const char* pszAfter;
    } cases[] = {{TRUE, 0, "a", 1, "a b"}, {TRUE, 3, "a", 2, "c"}, {FALSE, 0, "b", 1, "b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bMulti << " " << c.nTrackMode << " " << c.pszBefore);
        core.ClearSelection(FALSE, TRUE, TRUE);
        for (TaggedShape* p : shapes)
            if (std::string(c.pszBefore).find(p->Tag()) != std::string::npos)
                core.AddToSelection(p);
        core.m_bMultiSelectMode = c.bMulti;
        core.m_bPressedOnShape = TRUE;
        core.m_pTrackShape = shapes[c.nTrack];
        core.m_nTrackMode = c.nTrackMode;
        core.FinishMouseAction();
        EXPECT_EQ(ListOrder(core.m_listSelected), c.pszAfter);
    }
    core.m_bMultiSelectMode = FALSE;
}

// The same through the mouse: the hover finds the shape, the press and the release on it.
TEST_F(CanvasSelect, ClickOnOneOfThreeSelectedShapes)
{
    auto shapes = AddRow(3);
    for (BOOL bMulti : {FALSE, TRUE}) {
        SCOPED_TRACE(bMulti);
        core.SelectAllShapes();
        core.m_bMultiSelectMode = bMulti;
        const CPoint pt = DeviceCentre(shapes[1]);
        // The order matters: the move finds the shape under the pointer, and the press and the
        // release then act on that shape.
        core.OnMouseMove(0, pt);
        core.OnLButtonDown(MK_LBUTTON, pt);
        core.OnLButtonUp(0, pt);
        EXPECT_EQ(ListOrder(core.m_listSelected), bMulti ? "a b c" : "b");
        EXPECT_EQ(core.m_nTrackMode, 0);
    }
    core.m_bMultiSelectMode = FALSE;
}

// The last shape taken out of the selection ends the free-mirror and transform modes.
TEST_F(CanvasSelect, RemovingTheLastShapeEndsTheMirrorMode)
{
    auto shapes = AddRow(2);
    core.AddToSelection(shapes[0]);
    core.AddToSelection(shapes[1]);
    core.m_bTransformMirror = TRUE;
    core.CreateMirrorLine(CPoint(400, 600), CPoint(500, 700));
    core.m_bTransformShear = TRUE;
    // One shape is still selected after this removal, so the axis and the shear mode must survive
    // it. Just the removal that empties the selection ends them.
    core.RemoveFromSelection(shapes[1]);
    EXPECT_NE(core.m_pMirrorAxis, nullptr);
    EXPECT_TRUE(core.m_bTransformShear);
    core.RemoveFromSelection(shapes[0]);
    EXPECT_EQ(core.m_pMirrorAxis, nullptr);
    EXPECT_FALSE(core.m_bTransformMirror);
    EXPECT_FALSE(core.m_bTransformShear);
}

// Deleting the selection leaves the delete-protected shapes and is one undo step.
TEST_F(CanvasSelect, DeletingTheSelectionKeepsProtectedShapes)
{
    auto shapes = AddRow(3);
    shapes[1]->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    core.SelectAllShapes();
    core.DeleteSelection();
    ASSERT_EQ(page.GetShapeCount(), 1);
    EXPECT_EQ(page.GetShapeAt(0), shapes[1]);
    // A single undo has to bring both deleted shapes back, taking the page from 1 to 3. With one
    // step for each shape it would reach just 2.
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(page.GetShapeCount(), 3);
}

// The union of the selected shapes' extra rectangles; none for an empty selection.
TEST_F(CanvasSelect, ExtraRectangleOfTheSelection)
{
    auto shapes = AddRow(3);
    shapes[0]->SetExtraRect(CRect(0, 0, 10, 10));
    shapes[1]->SetExtraRect(CRect(50, 5, 60, 30));
    shapes[2]->SetExtraRect(CRect(200, 200, 300, 300));
    // Starts non-empty so that the empty result shows the call wrote to it. The same pointer comes
    // back, which lets a caller use the result in place.
    RECT rc{1, 1, 2, 2};
    EXPECT_EQ(core.GetSelectionExtraRect(&rc), &rc);
    EXPECT_TRUE(CRect(rc).IsRectEmpty());
    core.AddToSelection(shapes[0]);
    core.AddToSelection(shapes[1]);
    core.GetSelectionExtraRect(&rc);
    // The third shape's extra rectangle reaches (300, 300) but is not selected, so it must not
    // widen the union of the first two.
    EXPECT_EQ(CRect(rc), CRect(0, 0, 60, 30));
}

// One shape left selected by a replacement or an addition shows its markers, except while a
// port press runs outside point editing; a list shows them only while a press runs; a
// multi-selection shows none, and a cleared selection none either.
TEST_F(CanvasSelect, ReplacementByOneShapeShowsItsMarkers)
{
    FOGlobalResources& kit = FOGetGlobalResources();
    // This option lives in a global object shared beyond this test, so its value is kept here and
    // put back at the end.
    const BOOL bSaved = kit.m_bMarkPortsOption;
    kit.m_bMarkPortsOption = TRUE;
    auto shapes = AddRow(2);
    const BOOL bInvalidate = FALSE;
    enum Way { kReplace, kAdd, kList };
    // The rows are meant to be read in pairs. A replacement or an addition in mode 47 shows
    // markers only with point editing on, whereas a list does the reverse of the idle case: none
    // in mode 0, but markers in 47 and 114. Two shapes show none in any of the three ways, and the
    // last row adds no shape after the clear.
    const struct {
        Way way;
        int nTrackMode;
        BOOL bEditPoints;
        int nShapes;
        bool bMarkers;
    } cases[] = {{kReplace, 0, FALSE, 1, true}, {kReplace, 47, FALSE, 1, false}, {kReplace, 47, TRUE, 1, true},
                 {kReplace, 0, FALSE, 2, false}, {kAdd, 0, FALSE, 1, true},     {kAdd, 47, FALSE, 1, false},
                 {kAdd, 47, TRUE, 1, true},      {kAdd, 0, FALSE, 2, false},    {kList, 0, FALSE, 1, false},
                 {kList, 47, FALSE, 1, true},    {kList, 114, FALSE, 1, true},  {kList, 114, FALSE, 2, false},
                 {kAdd, 0, FALSE, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.way << " " << c.nTrackMode << " " << c.bEditPoints << " " << c.nShapes);
        // Each case first returns to the idle mode and selects one shape, so markers are certainly
        // showing. A case that expects none therefore proves that they were removed, not just
        // never made.
        core.m_nTrackMode = 0;
        core.m_bEditPoints = FALSE;
        CFOCompList one;
        one.AddTail(shapes[0]);
        core.ReplaceSelectionByList(&one, &bInvalidate);
        ASSERT_GT(core.m_portMarkers.GetCount(), 0u);
        CFOCompList list;
        for (int i = 0; i < c.nShapes; ++i)
            list.AddTail(shapes[i]);
        // The mode under test is set after that preparation, since with 47 already in force the
        // first replacement would not have shown the markers.
        core.m_nTrackMode = c.nTrackMode;
        core.m_bEditPoints = c.bEditPoints;
        if (c.way == kReplace) {
            core.ReplaceSelectionByList(&list, &bInvalidate);
        } else if (c.way == kList) {
            core.SelectShapeList(&list, TRUE);
        } else {
            core.ClearSelection(FALSE, TRUE, TRUE);
            for (CFODrawShape* p : FOShapesOf(&list))
                core.AddToSelection(p);
        }
        EXPECT_EQ(core.m_portMarkers.GetCount() > 0, c.bMarkers);
    }
    core.m_nTrackMode = 0;
    core.m_bEditPoints = FALSE;
    kit.m_bMarkPortsOption = bSaved;
}

}  // namespace
