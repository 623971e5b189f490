/*
 * Checks that geometry changes run through the page's action history can be undone and redone
 * exactly. For a CFOGeoAction or CFOMoveVisioGeoAction the test builds the action while the shape
 * still has its old geometry, changes the shape, hands over the newly captured state and then runs
 * it. The anchor and handle actions take an offset instead and move the shape themselves when run.
 * Assertions between the steps make sure the change was visible at all, since an undo check on an
 * unchanged shape would pass for nothing. Other cases cover refused actions, which must leave the
 * shape as it was.
 */
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "action/fogeomaction.h"
#include "dc.h"
#include "figures/foadvanchorshape.h"
#include "figures/focalloutshape.h"
#include "figures/focaptionshape.h"
#include "geometry/fopsimplepolygon.h"
#include "kit/fotextoutline.h"
#include "lines/fofontworkshape.h"
#include "link_fakes.h"
#include "page/fofactory.h"
#include "page_fixture.h"

#include <stdexcept>

namespace {

class GeomAction : public ShapePage {
protected:
    // Stores each point as a Bounds with two zero fields, so that whole point lists can be
    // compared with one == or !=. A point (30, 40) becomes Bounds(30, 40, 0, 0).
    static std::vector<Bounds> Points(CFODrawShape* p)
    {
        std::vector<Bounds> v;
        for (int i = 0; i < p->GetPointCount(); ++i) {
            const CPoint pt = p->GetPoint(i);
            v.emplace_back(pt.x, pt.y, 0, 0);
        }
        return v;
    }
};

TEST_F(GeomAction, UndoOnLinkRestoresPointsAndReroutes)
{
    auto* pLink = new FakeLink("l");
    page.AddShape(pLink);
    const std::vector<Bounds> before = Points(pLink);
    // Built before OffsetShape, because nothing else in the test gives the action the old
    // geometry. Built after it, the action would have only the moved points to return to.
    auto* pGeo = new CFOGeoAction(&page, pLink);
    pLink->OffsetShape(30, 40);
    // The captured state is a new object that belongs to the caller; here it is handed on to the
    // action and the test does not delete it.
    pGeo->SetNewGeometry(pLink->CaptureGeometryState());
    const std::vector<Bounds> after = Points(pLink);
    ASSERT_NE(before, after);
    ASSERT_TRUE(Do(pGeo));
    EXPECT_EQ(after, Points(pLink));
    // Read after Do, so that routing caused by the move or by running the action does not count.
    // The undo alone then has to add exactly one.
    const int nRoutes = pLink->nRoutes;
    History().UndoSteps(1);
    EXPECT_EQ(before, Points(pLink));
    EXPECT_EQ(nRoutes + 1, pLink->nRoutes);
    History().RedoSteps(1);
    EXPECT_EQ(after, Points(pLink));
}

// A point put into a polyline, as point editing does: undo and redo give the shape the bounds of
// its points each time.
TEST_F(GeomAction, UndoAndRedoOfAPointEditTakeTheBoundsOfThePoints)
{
    CFODrawShape* pLine = FONewShapeOfType(37);
    ASSERT_NE(pLine, nullptr);
    pLine->AddRef();
    pLine->Create(CRect(0, 0, 100, 100));
    page.AddShape(pLine);
    // The test gives up its own reference once the page has the shape; pLine stays usable below
    // because the shape is still on the page.
    pLine->Release();
    const CRect before = pLine->GetBoundRect();
    auto* pGeo = new CFOGeoAction(&page, pLine);
    // The polyline has four points here, so index 4 appends a fifth. It lies outside the 100 by
    // 100 frame, which pushes the right edge to at least 300 and lets the bounds tell the two
    // states apart.
    pLine->InsertPoint(4, CPoint(300, 300));
    pLine->UpdateBounds();
    pGeo->SetNewGeometry(pLine->CaptureGeometryState());
    ASSERT_TRUE(Do(pGeo));
    const CRect after = pLine->GetBoundRect();
    ASSERT_GE(after.right, 300);
    History().UndoSteps(1);
    EXPECT_EQ(pLine->GetPointCount(), 4);
    EXPECT_EQ(pLine->GetBoundRect(), before);
    History().RedoSteps(1);
    EXPECT_EQ(pLine->GetPointCount(), 5);
    EXPECT_EQ(pLine->GetBoundRect(), after);
}

// Without a new state the action still reports success but moves nothing: the box offset by 5
// stays at (5, 5, 15, 15) and does not go back to where it was at construction. The redo action
// carries the absent state on as null.
TEST_F(GeomAction, WithoutNewGeometryChangesNothing)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    CFOGeoAction act(&page, a);
    a->OffsetShape(5, 5);
    EXPECT_TRUE(act.Execute());
    EXPECT_EQ(Bounds(5, 5, 15, 15), BoundsOf(a));
    std::unique_ptr<CFOBaseAction> pRedo(act.MakeRedoAction());
    EXPECT_EQ(nullptr, static_cast<CFOGeoAction*>(pRedo.get())->GetNewGeometry());
    EXPECT_EQ(FO_ACTION_GEO, act.GetActionType());
    EXPECT_EQ(FOActionString(IDS_FOACTION_GEOMETRY), NameOf(&act));
}

TEST_F(GeomAction, VisioGeoUndoRestoresFrame)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    auto* pGeo = new CFOMoveVisioGeoAction(&page, a);
    a->OffsetShape(0, 20);
    pGeo->SetNewGeometry(a->CaptureGeometryState());
    ASSERT_TRUE(Do(pGeo));
    History().UndoSteps(1);
    EXPECT_EQ(Bounds(0, 0, 10, 10), BoundsOf(a));
}

struct AnchorCase {
    const char* name;
    int nType;
    // A plain function pointer, so that one table can hold makers for different action classes;
    // the two ints are the x and y offset.
    CFOMoveAnchorAction* (*make)(CFODataModel*, CFODrawShape*, int, int);
};

class AnchorKinds : public GeomAction, public ::testing::WithParamInterface<AnchorCase> {};

// Compares whole captured geometry states instead of bounds, because an anchor move need not show
// in the bounds.
TEST_P(AnchorKinds, UndoPutsBackTheGeometryFromBefore)
{
    TaggedShape* a = Add("a", CRect(0, 0, 40, 40));
    std::unique_ptr<FOShapeGeometryState> pBefore(a->CaptureGeometryState());
    CFOMoveAnchorAction* pMove = GetParam().make(&page, a, 7, 3);
    EXPECT_EQ(GetParam().nType, pMove->GetActionType());
    // Cleared after the shape was added, so that the flag checked below can only come from running
    // the action.
    page.SetModifiedFlag(FALSE);
    ASSERT_TRUE(Do(pMove));
    EXPECT_TRUE(page.IsModified());
    std::unique_ptr<FOShapeGeometryState> pAfter(a->CaptureGeometryState());
    History().UndoSteps(1);
    std::unique_ptr<FOShapeGeometryState> pUndone(a->CaptureGeometryState());
    EXPECT_TRUE(pUndone->IsEqual(*pBefore));
    History().RedoSteps(1);
    std::unique_ptr<FOShapeGeometryState> pRedone(a->CaptureGeometryState());
    EXPECT_TRUE(pRedone->IsEqual(*pAfter));
}

// Gives each action class the one signature that AnchorCase::make accepts, by returning the new T
// as a pointer to CFOMoveAnchorAction. T must therefore be that class or derive from it.
template <class T>
CFOMoveAnchorAction* Make(CFODataModel* m, CFODrawShape* s, int dx, int dy)
{
    return new T(m, s, dx, dy);
}

// The closing lambda makes the row's name the suffix of the test name. GoogleTest wants such names
// unique and made of letters, digits or underscores, which also binds any row added here.
INSTANTIATE_TEST_SUITE_P(
    All, AnchorKinds,
    ::testing::Values(AnchorCase{"first", 36, Make<CFOMoveAnchorAction>}, AnchorCase{"ext", 37, Make<CFOMoveExtAnchorAction>},
                      AnchorCase{"third", 47, Make<CFOMoveThirdAnchorAction>},
                      AnchorCase{"four", 48, Make<CFOMoveFourAnchorAction>},
                      AnchorCase{"five", 49, Make<CFOMoveFiveAnchorAction>},
                      AnchorCase{"center", 68, Make<CFOMoveCenterAnchorAction>},
                      AnchorCase{"text", 69, Make<CFOMoveTextAnchorAction>}),
    [](const ::testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

// The width of the arrows and the flash is the first anchor's value: an undone width drag
// gives the outline back with the handle, a redone one takes it again.
TEST_F(GeomAction, UndoneWidthDragOfAnAnchorArrowGivesItsOutlineBack)
{
    const auto outline = [](CFOPAnchorOutlineShape* p) {
        std::vector<Bounds> v;
        for (const POINT& pt : p->GetOutlinePoints())
            v.emplace_back(pt.x, pt.y, 0, 0);
        return v;
    };
    for (int nType : {221, 222, 223, 224}) {
        SCOPED_TRACE(nType);
        auto* pShape = dynamic_cast<CFOPAnchorOutlineShape*>(FONewShapeOfType(nType));
        ASSERT_NE(pShape, nullptr);
        pShape->Create(CRect(100, 100, 300, 200), CString());
        page.AddShape(pShape);
        const std::vector<Bounds> before = outline(pShape);
        const CPoint handleBefore = pShape->GetAnchorPoint();
        // A drag straight down by 30 has to change the outline of all four types; the ASSERT_NE
        // below ends the test if one of them does not react.
        ASSERT_TRUE(Do(new CFOMoveAnchorAction(&page, pShape, 0, 30)));
        const std::vector<Bounds> after = outline(pShape);
        const double dAfter = pShape->GetAnchorValue(0);
        ASSERT_NE(before, after);
        History().UndoSteps(1);
        EXPECT_EQ(outline(pShape), before);
        EXPECT_EQ(pShape->GetAnchorPoint(), handleBefore);
        // The tracking value must follow the undone value, otherwise the two would disagree once
        // the width is back.
        EXPECT_EQ(pShape->GetAnchorTrackValue(0), pShape->GetAnchorValue(0));
        History().RedoSteps(1);
        EXPECT_EQ(outline(pShape), after);
        // Compared without a tolerance: redo has to arrive at the very same double as the first
        // run.
        EXPECT_EQ(pShape->GetAnchorValue(0), dAfter);
    }
}

// A callout's and a caption's body size lives in the half sizes that their handles set: an
// undone handle drag gives the body back with the handle, a redone one takes it again.
TEST_F(GeomAction, UndoneHandleDragOfACalloutGivesItsBodyBack)
{
    const auto body = [](CFOPCalloutShape* p) {
        CRect rc;
        int nFlag = 0;
        p->GetTextBoxRect(rc, nullptr, nFlag);
        return Bounds(rc.left, rc.top, rc.right, rc.bottom);
    };
    for (int nType : {84, 85, 86, 87}) {
        for (const bool bExt : {false, true}) {
            // Packs both loop variables into one number for the failure message: type 84 gives 840
            // for the first handle and 841 for the extra one.
            SCOPED_TRACE(nType * 10 + bExt);
            auto* pShape = dynamic_cast<CFOPCalloutShape*>(FONewShapeOfType(nType));
            ASSERT_NE(pShape, nullptr);
            pShape->Create(CRect(100, 100, 300, 200), CString());
            page.AddShape(pShape);
            const Bounds rcBefore = body(pShape);
            const CPoint ptBefore = pShape->GetAnchorPoint(), ptExtBefore = pShape->GetExtAnchorPoint();
            // The first handle is dragged sideways and the extra one downwards. Each drag alone
            // must change the body, which the ASSERT_NE below checks for every type.
            CFOMoveAnchorAction* pMove = bExt ? new CFOMoveExtAnchorAction(&page, pShape, 0, 30)
                                              : new CFOMoveAnchorAction(&page, pShape, 30, 0);
            ASSERT_TRUE(Do(pMove));
            const Bounds rcAfter = body(pShape);
            ASSERT_NE(rcAfter, rcBefore);
            History().UndoSteps(1);
            EXPECT_EQ(body(pShape), rcBefore);
            EXPECT_EQ(pShape->GetAnchorPoint(), ptBefore);
            EXPECT_EQ(pShape->GetExtAnchorPoint(), ptExtBefore);
            EXPECT_EQ(pShape->GetTrackHalfWidth(), pShape->GetHalfWidth());
            EXPECT_EQ(pShape->GetTrackHalfHeight(), pShape->GetHalfHeight());
            History().RedoSteps(1);
            EXPECT_EQ(body(pShape), rcAfter);
        }
    }
}

// A caption's leader starts at its tail: a tail moved and undone takes the leader's start back.
TEST_F(GeomAction, UndoneTailMoveOfACaptionTakesItsLeaderBack)
{
    auto* pCaption = dynamic_cast<CFOCaptionShape*>(FONewShapeOfType(84));
    ASSERT_NE(pCaption, nullptr);
    pCaption->Create(CRect(100, 100, 300, 200), CString());
    page.AddShape(pCaption);
    // A copy, because MoveVertex changes the array that this point comes from.
    const CPoint ptTail = CPoint(pCaption->GetPointArray()[0]);
    ASSERT_EQ(pCaption->GetLeader()[0], ptTail);
    auto* pGeo = new CFOGeoAction(&page, pCaption);
    pCaption->MoveVertex(0, 40, 25);
    pGeo->SetNewGeometry(pCaption->CaptureGeometryState());
    ASSERT_TRUE(Do(pGeo));
    ASSERT_EQ(pCaption->GetLeader()[0], ptTail + CSize(40, 25));
    History().UndoSteps(1);
    EXPECT_EQ(CPoint(pCaption->GetPointArray()[0]), ptTail);
    EXPECT_EQ(pCaption->GetLeader()[0], ptTail);
    History().RedoSteps(1);
    EXPECT_EQ(pCaption->GetLeader()[0], ptTail + CSize(40, 25));
}

// The undo action keeps handle 25 and turns the offset round, from 10 to -10. Handle 20 is not
// accepted: Execute returns false and the box stays at (0, 0, 40, 40).
TEST_F(GeomAction, HandleActionKeepsItsCodeAndRefusesOthers)
{
    TaggedShape* a = Add("a", CRect(0, 0, 40, 40));
    CFOMoveVisioHandleAction act(&page, a, 10, 0, 25);
    std::unique_ptr<CFOBaseAction> pUndo(act.MakeUndoAction());
    auto* p = static_cast<CFOMoveVisioHandleAction*>(pUndo.get());
    EXPECT_EQ(25, p->GetHandle());
    EXPECT_EQ(-10, p->GetOffsetX());
    CFOMoveVisioHandleAction bad(&page, a, 10, 0, 20);
    EXPECT_FALSE(bad.Execute());
    EXPECT_EQ(Bounds(0, 0, 40, 40), BoundsOf(a));
}

// A handle moved, undone and redone: the shape's bounds of before, then of after.
TEST_F(GeomAction, UndoneHandleMoveGivesTheBoundsBack)
{
    TaggedShape* a = Add("a", CRect(0, 0, 40, 40));
    ASSERT_TRUE(Do(new CFOMoveVisioHandleAction(&page, a, 10, 0, 25)));
    const Bounds after = BoundsOf(a);
    ASSERT_NE(after, Bounds(0, 0, 40, 40));
    History().UndoSteps(1);
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 40, 40));
    History().RedoSteps(1);
    EXPECT_EQ(BoundsOf(a), after);
}

// A shape whose resize gets half way and then fails.
class FailingResizeShape : public TaggedShape {
public:
    FailingResizeShape() : TaggedShape("x", CRect(0, 0, 40, 40)) {}
    // Throws in the middle of the resize, when the shape may already be partly changed. The
    // exception must not leave Do; it has to come out as a refused action.
    void UpdateTextAnchor(const CRect&, const CRect&) override { throw std::runtime_error("text anchor"); }
};

// A failure has to leave no trace: the old bounds are back, the page is not marked as modified and
// the history has nothing to undo.
TEST_F(GeomAction, FailedHandleMoveIsRefusedAndLeavesTheShape)
{
    auto* pShape = new FailingResizeShape;
    page.AddShape(pShape);
    page.SetModifiedFlag(FALSE);
    EXPECT_FALSE(Do(new CFOMoveVisioHandleAction(&page, pShape, 10, 0, 25)));
    EXPECT_EQ(Bounds(0, 0, 40, 40), BoundsOf(pShape));
    EXPECT_FALSE(page.IsModified());
    EXPECT_FALSE(History().CanUndo());
}

// The outline of a text in Liberation Sans at height 100.
FOPSimpleCompositePolygon TextOutline(const char16_t* text)
{
    CImageDC dc(8, 8);
    FOPSimpleCompositePolygon outline;
    // By the Windows font convention a negative height means the height of the characters, not of
    // the whole cell. It is a named variable because the call takes its address.
    const int nHeight = -100;
    const BOOL bBold = FALSE;
    const BYTE nItalic = 0;
    FOTextToPolygons(&dc, CString(text), outline, &nHeight, CString(u"Liberation Sans"), &bBold, &nItalic);
    return outline;
}

// Integer division drops the half, so edges 0 and 15 give 7. Centres found this way can be off by
// one, hence the tolerance of 1 where they are compared after a move.
CPoint CentreOf(const RECT& rc) { return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2); }

TEST_F(GeomAction, NewTextOutlineCentredOnTheOldUndoesToTheOld)
{
    auto* pShape = new CFOPFontworkShape;
    FOPSimpleCompositePolygon first = TextOutline(u"A");
    // An empty outline would make the comparisons below meaningless.
    ASSERT_GT(first.GetCount(), 0);
    first.Move(200, 300);
    pShape->ReplacePolygon(first);
    page.AddShape(pShape);
    const FOPSimpleCompositePolygon before = pShape->GetPathOutline();
    const CPoint centre = CentreOf(pShape->GetNormalBoundRectCopy());

    FOPSimpleCompositePolygon next = TextOutline(u"WW");
    const CPoint nextCentre = CentreOf(next.GetBoundRect());
    // Shifts by the difference of the centres: with the old centre at (230, 260) and the new one
    // at (50, -40), the outline moves by (180, 300).
    next.Move(centre.x - nextCentre.x, centre.y - nextCentre.y);
    auto* pGeo = new CFOGeoAction(&page, pShape);
    pShape->SetTextPolygon(next);
    pGeo->SetNewGeometry(pShape->CaptureGeometryState());
    ASSERT_TRUE(Do(pGeo));
    EXPECT_TRUE(pShape->GetPathOutline() == next);
    const CPoint after = CentreOf(pShape->GetPathOutline().GetBoundRect());
    EXPECT_NEAR(after.x, centre.x, 1);
    EXPECT_NEAR(after.y, centre.y, 1);
    // "WW" is wider than "A", so the shape's bounds must have grown with the text and not stayed
    // at the old outline's width.
    EXPECT_GT(pShape->GetBoundRect().Width(), Bounds(before.GetBoundRect()).right - Bounds(before.GetBoundRect()).left);

    History().UndoSteps(1);
    EXPECT_TRUE(pShape->GetPathOutline() == before);
    EXPECT_EQ(CentreOf(pShape->GetNormalBoundRectCopy()), centre);
    History().RedoSteps(1);
    EXPECT_TRUE(pShape->GetPathOutline() == next);
}

}  // namespace
