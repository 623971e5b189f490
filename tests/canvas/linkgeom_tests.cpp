/*
 * Runs link state, geometry and anchor actions on a page and checks the shape after doing, undoing
 * and redoing them. The geometry tests share one order: create the action while the shape still
 * has its old form, change the shape directly, hand the new form to the action, then execute it.
 * Fake links count reroutes and fake ports report their centres, so side effects can be checked as
 * well as the points. The last test covers an action that fails midway.
 */
#include "action/foactionmacro.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "action/fogeomaction.h"
#include "action/folinkstateaction.h"
#include "link_fakes.h"
#include "page_fixture.h"

#include <stdexcept>

namespace {

class LinkGeom : public ShapePage {
protected:
    static std::vector<CPoint> Points(CFODrawShape* p)
    {
        std::vector<CPoint> v;
        for (int i = 0; i < p->GetPointCount(); ++i)
            v.push_back(p->GetPoint(i));
        return v;
    }
    FakeLink* AddLink()
    {
        auto* p = new FakeLink("l");
        page.AddShape(p);
        return p;
    }
};

// No new state is set on the action, so it runs with its initial value of 0, which differs from
// the link's 1 and makes the change visible.
TEST_F(LinkGeom, StateActionKeepsOldStateAndUndoesIt)
{
    FakeLink* pLink = AddLink();
    ASSERT_EQ(1, pLink->GetAutoLayoutState());  // a new link lays out automatically
    auto* pAct = new CFOPLinkAutoLayoutStateAction(&page, pLink);
    EXPECT_EQ(0, pAct->GetNewState());
    EXPECT_EQ(FO_ACTION_LINK_AUTO_LAYOUT_STATE, pAct->GetActionType());
    EXPECT_EQ(FOActionString(IDS_FOACTION_LINK_AUTO_LAYOUT), NameOf(pAct));
    ASSERT_TRUE(Do(pAct));
    EXPECT_EQ(0, pLink->GetAutoLayoutState());
    EXPECT_EQ(1, pAct->GetOldState());
    History().UndoSteps(1);
    EXPECT_EQ(1, pLink->GetAutoLayoutState());
    History().RedoSteps(1);
    EXPECT_EQ(0, pLink->GetAutoLayoutState());
    EXPECT_EQ(0, pLink->nRoutes);  // the state alone never reroutes
}

// The action is executed directly, without the history. On a shape that is not a link it still
// succeeds, its old state stays 0, and the undo action made from it must succeed too.
TEST_F(LinkGeom, StateActionOnOtherShapeChangesNothing)
{
    TaggedShape* a = Add("a");
    CFOPLinkAutoLayoutStateAction act(&page, a);
    act.SetNewState(1);
    EXPECT_TRUE(act.Execute());
    EXPECT_EQ(0, act.GetOldState());
    std::unique_ptr<CFOBaseAction> pUndo(act.MakeUndoAction());
    EXPECT_TRUE(pUndo->Execute());
}

// Dragging an inner point: the state goes to 0 and the points change in one step; undo puts
// both back and reroutes the link.
TEST_F(LinkGeom, InnerPointDragUndoRestoresStatePointsAndRoute)
{
    FakeLink* pLink = AddLink();
    const std::vector<CPoint> before = Points(pLink);
    auto* pMacro = new CFODirectActionMacro(&page);
    auto* pState = new CFOPLinkAutoLayoutStateAction(&page, pLink);
    pState->SetNewState(0);
    pMacro->AddAction(pState);
    // Must be created before MoveVertex, while the link still has the points that undo has to
    // bring back. Created afterwards, it would find only the moved ones.
    auto* pGeo = new CFOGeoAction(&page, pLink);
    pLink->MoveVertex(1, 15, 25);
    pGeo->SetNewGeometry(pLink->CaptureGeometryState());
    pMacro->AddAction(pGeo);
    const std::vector<CPoint> after = Points(pLink);
    ASSERT_NE(before, after);
    ASSERT_TRUE(Do(pMacro));
    EXPECT_EQ(0, pLink->GetAutoLayoutState());
    // Counted after the macro has run, so the check below measures the undo alone: exactly one
    // reroute.
    const int nRoutes = pLink->nRoutes;

    History().UndoSteps(1);
    EXPECT_EQ(1, pLink->GetAutoLayoutState());
    EXPECT_EQ(before, Points(pLink));
    EXPECT_EQ(nRoutes + 1, pLink->nRoutes);

    History().RedoSteps(1);
    EXPECT_EQ(0, pLink->GetAutoLayoutState());
    EXPECT_EQ(after, Points(pLink));
}

// A frame resize takes the ports to the same relative place of the new frame; undo takes
// them back with the frame.
TEST_F(LinkGeom, VisioGeoMovesPortsWithTheFrame)
{
    auto* pShape = new PortedShape(CRect(0, 0, 40, 20));
    page.AddShape(pShape);
    pShape->UpdateBounds();
    FakePort* pPort = pShape->NewPort("p");
    pPort->OffsetShape(38, 8);  // centre (40, 10): the middle of the right edge
    ASSERT_EQ(CPoint(40, 10), pPort->GetPortPoint());

    auto* pGeo = new CFOMoveVisioGeoAction(&page, pShape);
    // Kept by value before scaling, because OnRectChanged needs the old frame to work out where
    // each port was relative to it.
    const CRect rcOld = pShape->GetBoundRect();
    // The frame alone, as a frame resize does; OnRectChanged then brings the ports along.
    pShape->CFODrawShape::Scale(2.0, 3.0, 0, 0);
    pShape->OnRectChanged(rcOld, pShape->GetBoundRect());
    pGeo->SetNewGeometry(pShape->CaptureGeometryState());
    ASSERT_TRUE(Do(pGeo));
    EXPECT_EQ(Bounds(0, 0, 80, 60), BoundsOf(pShape));
    // The port sat at the full width and half the height of the 40 by 20 frame; in the 80 by 60
    // frame that place is (80, 30).
    EXPECT_EQ(CPoint(80, 30), pPort->GetPortPoint());

    History().UndoSteps(1);
    EXPECT_EQ(Bounds(0, 0, 40, 20), BoundsOf(pShape));
    EXPECT_EQ(CPoint(40, 10), pPort->GetPortPoint());
    History().RedoSteps(1);
    EXPECT_EQ(CPoint(80, 30), pPort->GetPortPoint());
}

TEST_F(LinkGeom, PortsStayForEqualOrEmptyRectangles)
{
    auto* pShape = new PortedShape(CRect(0, 0, 40, 20));
    page.AddShape(pShape);
    FakePort* pPort = pShape->NewPort("p");
    pPort->OffsetShape(10, 10);
    const CPoint pt = pPort->GetPortPoint();
    // Three cases that must leave the port alone: nothing changed, an old frame of zero width, in
    // which a relative place across cannot be computed, and a new frame with no area.
    pShape->OnRectChanged(CRect(0, 0, 40, 20), CRect(0, 0, 40, 20));
    pShape->OnRectChanged(CRect(0, 0, 0, 20), CRect(0, 0, 80, 20));
    pShape->OnRectChanged(CRect(0, 0, 40, 20), CRect(5, 5, 5, 5));
    EXPECT_EQ(pt, pPort->GetPortPoint());
}

// A shape whose anchor code gets half way and then fails.
class FailingAnchorShape : public TaggedShape {
public:
    FailingAnchorShape() : TaggedShape("x", CRect(0, 0, 40, 40)) {}
    // Throws after the shape has already moved to (5, 5, 45, 45), so a caller has a real change to
    // take back.
    int MoveAnchor(int, int) override
    {
        OffsetShape(5, 5);
        throw std::runtime_error("anchor");
    }
};

TEST_F(LinkGeom, FailedAnchorMoveIsRefusedAndLeavesTheShape)
{
    auto* pShape = new FailingAnchorShape;
    page.AddShape(pShape);
    // Cleared after adding the shape, so that the later check speaks of the failed move alone.
    page.SetModifiedFlag(FALSE);
    auto* pMove = new CFOMoveAnchorAction(&page, pShape, 3, 3);
    EXPECT_FALSE(Do(pMove));
    // The partial move by 5 must be gone, and the refused action must leave neither a modified
    // page nor an undo step.
    EXPECT_EQ(Bounds(0, 0, 40, 40), BoundsOf(pShape));
    EXPECT_FALSE(page.IsModified());
    EXPECT_FALSE(History().CanUndo());
}

}  // namespace
