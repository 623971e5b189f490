// The canvas core's state: defaults, the attached page, default property objects, listeners,
// port markers, shape kinds and point constraints.
#include "canvas_view_support.h"

#include "core/fozoomhistory.h"

#include "object.h"
#include "page/focomplist.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/foshapehandle.h"
#include "support/foglobals.h"
#include "wnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Several of these values are relied on elsewhere: the limits 1 and 2000 bound SetZoomPercent, and
// scales of 1.0 mean 100 %. A changed default shows up here first.
TEST(CanvasCoreState, FreshCoreHoldsItsDefaults)
{
    BareCore core;
    EXPECT_EQ(core.GetCurrentModel(), nullptr);
    EXPECT_EQ(core.GetSelectionCount(), 0);
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_EQ(core.m_nDrawShapeType, 0);
    EXPECT_EQ(core.m_nCursorId, 28251);
    EXPECT_EQ(core.m_dScaleX, 1.0);
    EXPECT_EQ(core.m_dScaleY, 1.0);
    EXPECT_EQ(core.m_nMinZoom, 1);
    EXPECT_EQ(core.m_nMaxZoom, 2000);
    EXPECT_EQ(core.m_nZoomStep, 5);
    EXPECT_EQ(core.m_nMapMode, MM_ANISOTROPIC);
    EXPECT_EQ(core.m_sizeHandle, CSize(3, 3));
    EXPECT_EQ(core.m_nBufferSpare, 80);
    EXPECT_EQ(core.m_ptPasteAt, CPoint(-1, -1));
    EXPECT_EQ(core.m_ptGuideFeedback, CPoint(-3421, -3421));
    EXPECT_EQ(core.m_nNextTimerId, 13111u);
    EXPECT_EQ(core.m_nScrollLine, 10);
    EXPECT_TRUE(core.m_bDoubleBuffer);
    EXPECT_FALSE(core.IsUpdateLocked());
    EXPECT_EQ(core.m_strUndoMenuText, CString(u"&Undo"));
    // The history object exists from the start but is empty, since its first entry comes with the
    // initial layout. ASSERT protects the call on the next line.
    ASSERT_NE(core.GetZoomHistory(), nullptr);
    EXPECT_EQ(core.GetZoomHistory()->GetCount(), 0);
}

// The two pages are declared outside the inner block and outlive the core, so their observer
// counts can still be read after its destructor has run.
TEST(CanvasCoreState, AttachingObservesOnePageAtATime)
{
    auto first = MakePage(500, 400);
    auto second = MakePage(300, 200);
    {
        BareCore core;
        core.AttachModel(first.get());
        // Attaching the page that is already shown must not register a second observer, or one
        // detach would leave the other behind.
        core.AttachModel(first.get());
        EXPECT_EQ(first->GetObserverCount(), 1);
        // The page outline follows the page rectangle, corner by corner.
        CFODrawShape* pOutline = first->GetOutlineShape();
        ASSERT_NE(pOutline, nullptr);
        // Its four points are the page corners; the rectangle of points includes the last pixel.
        EXPECT_EQ(pOutline->GetNormalRect(), CRect(0, 0, 501, 401));
        EXPECT_EQ(pOutline->GetExtraRect(), CRect(0, 0, 501, 401));

        // A null page is ignored and the current one stays attached, so this call is no way to
        // detach.
        core.AttachModel(nullptr);
        EXPECT_EQ(core.GetCurrentModel(), first.get());

        core.AttachModel(second.get());
        // The old page loses its observer in the same call that gives one to the new page, so at
        // no point after the call are both observed.
        EXPECT_EQ(first->GetObserverCount(), 0);
        EXPECT_EQ(second->GetObserverCount(), 1);
        EXPECT_EQ(core.GetCurrentModel(), second.get());
    }
    // The core never deletes its page; it only stops observing it.
    EXPECT_EQ(second->GetObserverCount(), 0);
}

TEST(CanvasCoreState, PageShapesTakeTheCanvasAsTheirView)
{
    auto page = MakePage(500, 400);
    auto* pShape = new CFODrawShape;
    // The shape joins the page before the canvas does, so attaching has to go through the shapes
    // already there and set their view.
    page->AddShape(pShape);
    BareCore core;
    core.AttachModel(page.get());
    EXPECT_EQ(pShape->GetView(), static_cast<FOCanvasHooks*>(&core));
}

// A property object that counts its live instances.
class CountedProps : public CFOBaseProperties {
public:
    // The counter belongs to the test and must outlive every instance, because the destructor
    // writes to it too.
    explicit CountedProps(int nId, int* pnLive) : CFOBaseProperties(nId), m_pnLive(pnLive) { ++*m_pnLive; }
    ~CountedProps() override { --*m_pnLive; }
    // Goes through the counting constructor. An implicit copy would skip the increment, and the
    // count would then fall below the true number.
    CFOBaseProperties* Clone() const override { return new CountedProps(GetObjectId(), m_pnLive); }

private:
    int* m_pnLive;
};

// The plain call clones its argument and leaves the original with the caller, while the taking
// call owns what it is given in either case. Both return 1 for an added object and 0 for an id
// that is already present.
TEST(CanvasCoreState, DefaultPropertiesAreKeptOncePerObjectId)
{
    int nLive = 0;
    {
        BareCore core;
        CountedProps props(5001, &nLive);
        EXPECT_EQ(core.AddDefaultProperty(&props), 1);
        // The second call with id 5001 is refused and must not leave a stray clone, which the
        // count of 2 confirms.
        EXPECT_EQ(core.AddDefaultProperty(&props), 0);
        EXPECT_EQ(core.GetDefaultPropertyCount(), 1);
        EXPECT_EQ(nLive, 2);  // the caller's and the core's clone

        // Taking hands over the argument: deleted whether it is added or refused.
        EXPECT_EQ(core.AddDefaultPropertyTake(new CountedProps(5001, &nLive)), 0);
        // The refused object was deleted inside the call. The two left are the caller's and the
        // first clone.
        EXPECT_EQ(nLive, 2);
        EXPECT_EQ(core.AddDefaultPropertyTake(new CountedProps(5003, &nLive)), 1);
        EXPECT_EQ(nLive, 3);
        ASSERT_NE(core.FindDefaultProperty(5003), nullptr);
        EXPECT_EQ(core.FindDefaultProperty(5003)->GetObjectId(), 5003);
        EXPECT_EQ(core.FindDefaultProperty(5999), nullptr);

        core.ClearDefaultProperties();
        // Just the caller's object survives the clearing. Its id 5003 counterpart is gone too, so
        // that id can be added again on the next line.
        EXPECT_EQ(nLive, 1);
        EXPECT_EQ(core.AddDefaultPropertyTake(new CountedProps(5003, &nLive)), 1);
    }
    // One object was still held when the block ended, so reaching 0 shows that the core's
    // destructor deletes what it keeps.
    EXPECT_EQ(nLive, 0);
}

// A listener that counts its live instances.
class CountedListener : public FOCanvasListener {
public:
    // The owner pointer serves as the listener's key and goes to the base class. The live count
    // shows when the core deletes a listener.
    CountedListener(const void* pOwner, int* pnLive) : FOCanvasListener(pOwner), m_pnLive(pnLive) { ++*m_pnLive; }
    ~CountedListener() override { --*m_pnLive; }

private:
    int* m_pnLive;
};

TEST(CanvasCoreState, ListenersAreOnePerOwnerAndOwnedByTheCore)
{
    int nLive = 0;
    // Owners are told apart by address, not by value. Two separate variables have different
    // addresses even though both hold 0.
    const int ownerA = 0, ownerB = 0;
    {
        BareCore core;
        // A null listener is ignored, as the count of 2 further down shows.
        core.AddListener(nullptr);
        core.AddListener(new CountedListener(&ownerA, &nLive));
        auto* pSecond = new CountedListener(&ownerB, &nLive);
        core.AddListener(pSecond);
        auto* pReplacement = new CountedListener(&ownerA, &nLive);
        // The same owner again: the earlier listener is deleted and this one takes its place, so
        // three were created and two live.
        core.AddListener(pReplacement);
        EXPECT_EQ(nLive, 2);
        ASSERT_EQ(core.GetListenerCount(), 2);
        // The replacement goes to the end.
        EXPECT_EQ(core.GetListenerAt(0), pSecond);
        EXPECT_EQ(core.GetListenerAt(1), pReplacement);

        core.RemoveListener(&nLive);  // no listener of that owner
        EXPECT_EQ(core.GetListenerCount(), 2);
        // Removing deletes the listener as well, and the one after it moves up to index 0.
        core.RemoveListener(&ownerB);
        EXPECT_EQ(nLive, 1);
        EXPECT_EQ(core.GetListenerAt(0), pReplacement);
    }
    // The replacement was still registered at the end of the block and is deleted with the core.
    EXPECT_EQ(nLive, 0);
}

class CountedHandle : public CFOShapeHandle {
public:
    // Each handle sits at the origin, as these tests look at ownership and not at position.
    explicit CountedHandle(int* pnLive) : CFOShapeHandle(CPoint(0, 0), 0), m_pnLive(pnLive) { ++*m_pnLive; }
    ~CountedHandle() override { --*m_pnLive; }

private:
    int* m_pnLive;
};

TEST(CanvasCoreState, PortMarkersFollowTheKitOption)
{
    int nLive = 0;
    FOGlobalResources& kit = FOGetGlobalResources();
    // The option is shared by the whole test program, so the old value is kept and put back at the
    // end. The checks in between are all EXPECT, so a failed one does not skip that last step.
    const BOOL bSaved = kit.m_bMarkPortsOption;
    {
        BareCore core;
        kit.m_bMarkPortsOption = TRUE;
        core.AddPortMarker(new CountedHandle(&nLive));
        core.AddPortMarker(new CountedHandle(&nLive));
        EXPECT_EQ(core.m_portMarkers.GetCount(), 2u);
        kit.m_bMarkPortsOption = FALSE;
        // With the option off the marker is refused, yet the core has taken it over and deletes
        // it. The live count therefore stays at 2.
        core.AddPortMarker(new CountedHandle(&nLive));
        EXPECT_EQ(core.m_portMarkers.GetCount(), 2u);
        EXPECT_EQ(nLive, 2);
        core.ClearPortMarkers();
        EXPECT_EQ(nLive, 0);
        kit.m_bMarkPortsOption = TRUE;
        // Left in the list on purpose, so that the core's destructor has a marker to delete.
        core.AddPortMarker(new CountedHandle(&nLive));
    }
    EXPECT_EQ(nLive, 0);
    kit.m_bMarkPortsOption = bSaved;
}

// A core that takes every shape for a line.
class LineCore : public BareCore {
public:
    // Just this single test is overridden. Where a combined test answers TRUE for a plain shape,
    // it must have come through this override.
    BOOL IsLineShape(CObject*) override { return TRUE; }
};

TEST(CanvasCoreState, ShapeKindsGoByRuntimeClassAndCombineThroughTheSingleTests)
{
    BareCore core;
    // A plain shape belongs to none of the kinds, so every test has to refuse it. A null object is
    // refused as well, without being touched.
    CFODrawShape shape;
    using Test = BOOL (CFOViewCore::*)(CObject*);
    for (Test test : {&CFOViewCore::IsDimensionShape, &CFOViewCore::IsCalloutShape, &CFOViewCore::IsArcShape,
                      &CFOViewCore::IsArcLikeShape, &CFOViewCore::IsPolygonShape, &CFOViewCore::IsLineShape,
                      &CFOViewCore::IsBezierLineShape, &CFOViewCore::IsCloseBezierShape, &CFOViewCore::IsFreeLineShape,
                      &CFOViewCore::IsPathShape, &CFOViewCore::HasEditablePoints, &CFOViewCore::HasEditablePointsOrBezier})
        EXPECT_FALSE((core.*test)(&shape));
    EXPECT_FALSE(core.IsLineShape(nullptr));

    LineCore lines;
    // Calls through the virtual single tests, so a derived core that changes one kind changes the
    // combined answers along with it.
    EXPECT_TRUE(lines.HasEditablePoints(&shape));
    EXPECT_TRUE(lines.HasEditablePointsOrBezier(&shape));

    // The shape families by class: each answers its own tests and no neighbouring one.
    const struct {
        // Similar names do not mean the same kind. CFOPArcShape is both a dimension and arc-like,
        // CFOPArcShape2 is arc-like but fails IsArcShape, and CFOPExtBezierLineShape counts as a
        // line and not as a Bezier line.
        const char* pszClass;
        Test test;
        BOOL bExpected;
    } cases[] = {
        {"CFODimLineShape", &CFOViewCore::IsDimensionShape, TRUE},
        {"CFOPHorzDimLineShape", &CFOViewCore::IsDimensionShape, TRUE},
        {"CFOPRadiusDimLineShape", &CFOViewCore::IsDimensionShape, TRUE},
        {"CFOPArcShape", &CFOViewCore::IsDimensionShape, TRUE},
        {"CFOPNewAnchorLineShape", &CFOViewCore::IsDimensionShape, TRUE},
        {"CFOLineShape", &CFOViewCore::IsDimensionShape, FALSE},
        {"CFOCaptionShape", &CFOViewCore::IsCalloutShape, TRUE},
        {"CFOPCloudCalloutShape", &CFOViewCore::IsCalloutShape, TRUE},
        {"CFOPArcShape2", &CFOViewCore::IsArcShape, FALSE},
        {"CFOPArcShape2", &CFOViewCore::IsArcLikeShape, TRUE},
        {"CFOPArcShape", &CFOViewCore::IsArcLikeShape, TRUE},
        {"CFOPolygonShape", &CFOViewCore::IsPolygonShape, TRUE},
        {"CFOPExtLineShape", &CFOViewCore::IsLineShape, TRUE},
        {"CFOPExtBezierLineShape", &CFOViewCore::IsLineShape, TRUE},
        {"CFOBezierLineShape", &CFOViewCore::IsLineShape, FALSE},
        {"CFOBezierLineShape", &CFOViewCore::IsBezierLineShape, TRUE},
        {"CFOPExtBezierLineShape", &CFOViewCore::IsBezierLineShape, FALSE},
        {"CFOPExtCloseBezierShape", &CFOViewCore::IsBezierLineShape, FALSE},
        {"CFOPExtCloseBezierShape", &CFOViewCore::IsCloseBezierShape, TRUE},
        {"CFOFreeLineShape", &CFOViewCore::IsFreeLineShape, TRUE},
        {"CFOPathShape", &CFOViewCore::IsPathShape, TRUE},
        {"CFOLinkShape", &CFOViewCore::HasEditablePoints, TRUE},
        {"CFOPRectCalloutShape", &CFOViewCore::HasEditablePoints, TRUE},
        {"CFOPolygonShape", &CFOViewCore::HasEditablePoints, FALSE},
        {"CFOBezierLineShape", &CFOViewCore::HasEditablePoints, FALSE},
        {"CFOBezierLineShape", &CFOViewCore::HasEditablePointsOrBezier, TRUE},
        {"CFOPathShape", &CFOViewCore::HasEditablePointsOrBezier, FALSE},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObject> pShape(CRuntimeClass::CreateObject(c.pszClass));
        // An unknown class name would give a null object. The FALSE rows could then pass without
        // testing anything, so the run stops here and names the class.
        ASSERT_NE(pShape, nullptr) << c.pszClass;
        EXPECT_EQ((core.*c.test)(pShape.get()), c.bExpected) << c.pszClass;
    }
}

// The values next to the accepted ones are tested as well: 92 is accepted and 91 is not, 332 is
// and 333 is not. This catches a range that is one too wide.
TEST(CanvasCoreState, MultiPointLinkToolsByShapeType)
{
    BareCore core;
    const struct {
        int nType;
        int nExpected;
    } cases[] = {{92, 1}, {94, 1}, {225, 1}, {332, 1}, {0, 0}, {91, 0}, {229, 0}, {333, 0}};
    for (const auto& c : cases) {
        core.m_nDrawShapeType = c.nType;
        EXPECT_EQ(core.IsMultiPointLinkTool(), c.nExpected) << c.nType;
    }
}

TEST(CanvasCoreState, ClampingKeepsPointsOnALimitedPage)
{
    auto page = MakePage(500, 400);
    BareCore core;
    core.AttachModel(page.get());
    POINT free[] = {{-10, 20}, {600, 450}};
    // Without the limit both points stay outside the page, and the call still returns 1. The
    // return value therefore does not tell whether a point was moved.
    EXPECT_EQ(core.ClampPointsToPage(0, free, 2), 1);
    EXPECT_EQ(CPoint(free[0]), CPoint(-10, 20));
    EXPECT_EQ(CPoint(free[1]), CPoint(600, 450));

    core.limited = TRUE;
    const struct {
        // Each axis is clamped by itself and the page edge counts as inside: (500, 0) stays, (10,
        // 401) moves up to 400, and (-10, 20) changes x alone.
        CPoint in, out;
    } cases[] = {
        {{-10, 20}, {0, 20}}, {{600, 450}, {500, 400}}, {{500, 0}, {500, 0}}, {{250, -1}, {250, 0}}, {{10, 401}, {10, 400}},
    };
    for (const auto& c : cases) {
        POINT p = c.in;
        EXPECT_EQ(core.ClampPointsToPage(0, &p, 1), 1);
        EXPECT_EQ(CPoint(p), c.out) << c.in.x << "," << c.in.y;
    }
}

// The longer distance from the anchor is applied to both axes, each keeping its own direction. For
// (110, 97) the distances are 10 and -3, so y becomes 100 - 10 = 90.
TEST(CanvasCoreState, ConstrainToSquareTakesTheLargerDistance)
{
    BareCore core;
    core.m_ptCreateAnchor = CPoint(100, 100);
    const struct {
        CPoint in, out;
    } cases[] = {
        {{110, 97}, {110, 90}},   // 10 right, 3 above
        {{97, 110}, {90, 110}},   // 3 left, 10 below
        {{100, 105}, {95, 105}},  // a zero distance takes the negative sign
        {{104, 96}, {104, 96}},   // a tie stays
    };
    for (const auto& c : cases) {
        POINT p = c.in;
        // The point is changed in place, and the return value is its resulting y.
        EXPECT_EQ(core.ConstrainToSquare(&p), c.out.y);
        EXPECT_EQ(CPoint(p), c.out) << c.in.x << "," << c.in.y;
    }
}

TEST(CanvasCoreState, SmallHelpers)
{
    RECT rc{50, -5, 10, 20};
    // Left and right are exchanged, the negative top is raised to 0, and the bottom ends at 40
    // instead of 20.
    FONormalizeFormRect(&rc);
    EXPECT_EQ(CRect(rc), CRect(10, 0, 50, 40));

    CFOCompList list;
    auto* pA = new CFODrawShape;
    auto* pB = new CFODrawShape;
    list.AddTail(pA);
    list.AddTail(pB);
    EXPECT_EQ(FOGetListItemAt(&list, 0), pA);
    EXPECT_EQ(FOGetListItemAt(&list, 1), pB);
    // An index past either end gives null, and so does a null list, so callers can probe without
    // checking the count first.
    EXPECT_EQ(FOGetListItemAt(&list, 2), nullptr);
    EXPECT_EQ(FOGetListItemAt(&list, -1), nullptr);
    EXPECT_EQ(FOGetListItemAt(nullptr, 0), nullptr);

    EXPECT_TRUE(FOPointsMovedBy(CPoint(0, 0), CPoint(2, 0), 2));
    EXPECT_TRUE(FOPointsMovedBy(CPoint(0, 0), CPoint(0, -2), 2));
    // The distance is judged per axis: one axis has to reach the threshold by itself, in either
    // direction. Here 1 and 1 would add up to 2, but neither axis gets there.
    EXPECT_FALSE(FOPointsMovedBy(CPoint(0, 0), CPoint(1, 1), 2));
}

}  // namespace

namespace {

TEST(CanvasCoreState, SelectionQueriesAndHandleHiding)
{
    auto page = MakePage(500, 400);
    BareCore core;
    LayOut(core, page.get(), 400, 300);
    auto* pA = new CFODrawShape;
    auto* pB = new CFODrawShape;
    EXPECT_EQ(core.GetSecondSelected(), nullptr);
    core.m_listSelected.AddTail(pA);
    // One selected shape is not enough; the answer stays null until a second one is in the list.
    EXPECT_EQ(core.GetSecondSelected(), nullptr);
    EXPECT_EQ(core.GetPropertySourceShape(), pA);
    core.m_listSelected.AddTail(pB);
    EXPECT_EQ(core.GetSecondSelected(), pB);

    // Hiding and showing the handles takes effect only while enabled.
    core.HideSelectionHandles();
    // The call above had no effect, because hiding was not enabled yet. The same call takes effect
    // once the flag is set.
    EXPECT_TRUE(core.m_bHandlesShown);
    core.m_bHandleHidingEnabled = TRUE;
    core.HideSelectionHandles();
    EXPECT_FALSE(core.m_bHandlesShown);
    core.ShowSelectionHandles();
    EXPECT_TRUE(core.m_bHandlesShown);
}

// A shape of four corner points.
CFODrawShape* MakeBox(const CRect& rc)
{
    auto* pShape = new CFODrawShape;
    // The corners run around the box in order from the top left, so that joining them in sequence
    // gives its outline.
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    // Passed by address as the number of points in the single figure.
    const int nCount = 4;
    pShape->SetPoints(corners, &nCount);
    // Comes after the points are set, so that the bounds match them before a test reads the
    // rectangle.
    pShape->UpdateBounds();
    return pShape;
}

// Locked and resize-protected shapes are left out, and the rest are joined into one rectangle. For
// pFree and pOther that is (10, 10, 60, 60) with (30, 40, 90, 80), giving (10, 10, 90, 80).
TEST(CanvasCoreState, ResizeAndPropertySourcesOfTheSelection)
{
    auto page = MakePage(500, 400);
    BareCore core;
    LayOut(core, page.get(), 400, 300);
    CFODrawShape* pFree = MakeBox(CRect(10, 10, 60, 60));
    CFODrawShape* pLocked = MakeBox(CRect(100, 100, 150, 160));
    pLocked->SetPropBool(P_ID_LOCK, TRUE);
    CFODrawShape* pFixed = MakeBox(CRect(200, 20, 250, 300));
    pFixed->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
    CFODrawShape* pOther = MakeBox(CRect(30, 40, 90, 80));
    // Takes a reference for the test itself, so the four shapes live on while the selection is
    // emptied and filled again for each row. The matching Release follows the loop.
    for (CFODrawShape* pShape : {pFree, pLocked, pFixed, pOther})
        pShape->AddRef();
    const struct {
        std::vector<CFODrawShape*> selected;
        CRect expected;
    } cases[] = {
        {{pFree, pLocked, pFixed}, CRect(10, 10, 60, 60)},
        {{pLocked, pFree, pOther}, CRect(10, 10, 90, 80)},
        {{pLocked, pFixed}, CRect(0, 0, 0, 0)},
        {{}, CRect(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        core.m_listSelected.RemoveAll();
        for (CFODrawShape* pShape : c.selected)
            core.m_listSelected.AddTail(pShape);
        // Starts with values other than zero, so a selection with nothing to resize has to write
        // the empty rectangle rather than leave the argument as it was.
        CRect rc(1, 2, 3, 4);
        core.GetResizableSelectionRect(&rc);
        EXPECT_EQ(rc, c.expected) << c.selected.size() << " shapes";
    }
    core.m_listSelected.RemoveAll();
    for (CFODrawShape* pShape : {pFree, pLocked, pFixed, pOther})
        pShape->Release();

    // A selected group gives the property dialogs its first child.
    auto* pGroup = new CFOCompositeShape;
    CFODrawShape* pChild = MakeBox(CRect(10, 10, 20, 20));
    pGroup->AddChild(pChild);
    core.m_listSelected.AddTail(pGroup);
    EXPECT_EQ(core.GetPropertySourceShape(), pChild);
    core.m_listSelected.RemoveAll();
}

// Angles are in tenths of a degree, so 1800 is a half turn: (10, 0) about (5, 0) lands on (0, 0).
// The result goes to the argument and the stored start point stays, which is why each row begins
// at (10, 0) again.
TEST(CanvasCoreState, RotationHandlePointTurnsAboutACentre)
{
    BareCore core;
    core.m_ptRotateHandleStart = CPoint(10, 0);
    const struct {
        int nAngle;
        double cx, cy;
        CPoint out;
    } cases[] = {{0, 0, 0, {10, 0}}, {1800, 0, 0, {-10, 0}}, {1800, 5, 0, {0, 0}}, {3600, 3, 4, {10, 0}}};
    for (const auto& c : cases) {
        POINT pt{};
        core.RotateHandlePointAbout(&pt, c.nAngle, c.cx, c.cy);
        EXPECT_EQ(CPoint(pt), c.out) << c.nAngle;
    }
}

}  // namespace

namespace {

// The core outlives its page here, the reverse of the usual order. The page's deletion has to
// clear the core's pointer and the selection, since later calls would otherwise reach a deleted
// object.
TEST(CanvasCoreState, PageDeletedFirstIsForgotten)
{
    BareCore core;
    {
        auto page = MakePage(500, 400);
        core.AttachModel(page.get());
        core.m_listSelected.AddTail(new CFODrawShape);
    }
    EXPECT_EQ(core.GetCurrentModel(), nullptr);
    EXPECT_EQ(core.GetSelectionCount(), 0);
    // Nothing draws or converts through the page any more.
    CImageDC dc(4, 4);
    core.OnDraw(&dc);
    core.PrepareDC(&dc, TRUE);
    // PrepareDC without a page leaves the window origin at zero.
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0));
}

}  // namespace

namespace {

// The workflow view shows one document's page, then another's in the same canvas: nothing of the
// first page (its selection, the shape under the mouse, the run-mode focus) stays with the canvas.
TEST(CanvasCoreState, AttachingAnotherPageLeavesTheFirstPagesShapesBehind)
{
    auto first = MakePage(500, 400);
    auto second = MakePage(500, 400);
    auto* pOld = new CFODrawShape;
    pOld->Create(CRect(10, 10, 60, 60));
    first->AddShape(pOld);
    auto* pNew = new CFODrawShape;
    pNew->Create(CRect(10, 10, 60, 60));
    second->AddShape(pNew);

    BareCore core;
    LayOut(core, first.get(), 400, 300);
    // Fills three separate places that hold a pointer to the first page's shape. Each has to be
    // cleared when the page changes, as clearing the selection alone would leave the other two.
    core.SelectShapeAlone(pOld);
    core.SetMouseOverShape(pOld);
    core.m_pFocusShape = pOld;
    ASSERT_EQ(core.GetSelectionCount(), 1);

    // The page shown again (a page view shown once more) keeps what it had.
    core.AttachModel(first.get());
    EXPECT_EQ(core.GetSelectionCount(), 1);
    EXPECT_EQ(core.m_pFocusShape, pOld);
    EXPECT_EQ(core.m_pMouseOverShape, pOld);

    core.AttachModel(second.get());
    EXPECT_EQ(core.GetSelectionCount(), 0);
    EXPECT_TRUE(core.m_listPrevSelected.IsEmpty()) << "the selection before holds the first page's shape";
    EXPECT_EQ(core.m_pFocusShape, nullptr);
    EXPECT_EQ(core.m_pMouseOverShape, nullptr);

    // Deleting what is selected now leaves both pages whole.
    CFOCompList selected;
    // Works on a copy of the selection, which is empty by now, so DeleteShapes reports 0 and
    // neither page loses a shape.
    selected.AddList(&core.m_listSelected);
    EXPECT_EQ(core.DeleteShapes(&selected), 0);
    EXPECT_EQ(first->GetShapeCount(), 1);
    EXPECT_EQ(second->GetShapeCount(), 1);

    // The first page closed while the second is shown: nothing of it is reached again.
    first.reset();
    CImageDC dc(400, 300);
    core.OnDraw(&dc);
    core.OnMouseMove(0, CPoint(20, 20));
}

}  // namespace

namespace {

// A host window that counts the cancel-mode messages it receives.
class CancelCountingWnd : public CWnd {
public:
    CancelCountingWnd() { CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counts the message and passes it on, so the host still gets its normal handling.
        if (message == WM_CANCELMODE)
            ++cancels;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int cancels = 0;
};

// Becoming the active view cancels a mode of the host once; every activation lets the next
// design-mode move repaint once no more, a deactivation leaves that as it is.
TEST(CanvasCoreState, ActivationCancelsTheHostsModeOnce)
{
    CancelCountingWnd host;
    BareCore core;
    core.SetCanvasWnd(&host);
    // The counts are running totals. The second TRUE in a row adds nothing, while the TRUE after a
    // FALSE raises the total to 2, so it is the change from inactive to active that cancels the
    // mode.
    const struct {
        BOOL bActivate;
        int nCancels;
        BOOL bFirstMoveRefresh;
    } steps[] = {{FALSE, 0, TRUE}, {TRUE, 1, FALSE}, {TRUE, 1, FALSE}, {FALSE, 1, TRUE}, {TRUE, 2, FALSE}};
    for (const auto& s : steps) {
        // Raised before every step, so the last column shows what that one call did: an activation
        // clears it, even a repeated one, and a deactivation leaves it set.
        core.m_bRulerUnitChanged = TRUE;
        core.OnActivateView(s.bActivate, nullptr, nullptr);
        EXPECT_EQ(core.m_bActive, s.bActivate);
        EXPECT_EQ(host.cancels, s.nCancels);
        EXPECT_EQ(core.m_bRulerUnitChanged, s.bFirstMoveRefresh);
    }
    core.SetCanvasWnd(nullptr);
}

}  // namespace
