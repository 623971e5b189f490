/*
 * Checks the actions that move, place, mirror, skew and rotate shapes by comparing bounding
 * rectangles after do, undo and redo. The fixture swaps in page operations that ask for shapes to
 * be kept inside the canvas, so a list move may be shortened or refused while other actions run as
 * given. Several tests also settle which requests count as a step: some actions that would change
 * nothing are refused, others are recorded all the same. Expected rectangles are worked out by
 * hand for quarter turns, where width and height simply swap.
 */
#include "action/fomoveaction.h"
#include "action/forotateaction.h"
#include "action/foactionpageops.h"
#include "link_fakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A page that keeps moved shapes inside its canvas rectangle (0, 0, 1000, 1000).
class KeepInsideOps : public FOActionPageOps {
public:
    // Answers TRUE for whatever model is passed, so a test page needs no setting of its own to
    // have its list moves limited.
    BOOL IsKeepInside(CFODataModel*) override { return TRUE; }
};

class Moves : public ShapePage {
protected:
    // The page operations are shared by everything that runs in the process. The constructor keeps
    // the former ones and the destructor puts them back before m_ops is destroyed, so no pointer
    // to a dead member stays behind for later tests.
    Moves() { m_pOldOps = FOSetActionPageOps(&m_ops); }
    ~Moves() override { FOSetActionPageOps(m_pOldOps); }

    // The list ends with this call while the action runs later, so the action has to take the
    // shapes out of it in its constructor.
    CFOMoveCompsAction* MoveOf(CFODrawShape* pShape, int dx, int dy)
    {
        CFOCompList list;
        list.AddTail(pShape);
        return new CFOMoveCompsAction(&page, &list, dx, dy);
    }

private:
    KeepInsideOps m_ops;
    FOActionPageOps* m_pOldOps;
};

// A start rectangle, the offset asked for and the offset that should really be applied.
struct ClampCase {
    CRect rcStart;
    int dx, dy;
    int nAppliedX, nAppliedY;  // (0, 0): not recorded
};

void PrintTo(const ClampCase& c, std::ostream* os)
{
    *os << "from " << c.rcStart.left << "," << c.rcStart.top << " by " << c.dx << "," << c.dy;
}

class ClampedMove : public Moves, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampedMove, RecordsTheAppliedOffsetAndUndoesItExactly)
{
    const ClampCase& c = GetParam();
    TaggedShape* a = Add("a", c.rcStart);
    CFOMoveCompsAction* pMove = MoveOf(a, c.dx, c.dy);
    // Calls the history directly, because a refused action stays with the caller: the test deletes
    // it in the branch below, whereas a recorded one belongs to the history.
    const BOOL bRecorded = History().DoAction(pMove, 1);
    if (c.nAppliedX == 0 && c.nAppliedY == 0) {
        EXPECT_FALSE(bRecorded);
        delete pMove;
        EXPECT_EQ(BoundsOf(a), Bounds(c.rcStart));
        return;
    }
    ASSERT_TRUE(bRecorded);
    // After Do the action reports the applied offset and not the requested one. Undo depends on
    // this: taking back 100 after a move cut to 50 would leave the shape 50 units off.
    EXPECT_EQ(pMove->GetOffsetX(), c.nAppliedX);
    EXPECT_EQ(pMove->GetOffsetY(), c.nAppliedY);
    CRect rcMoved = c.rcStart;
    rcMoved.OffsetRect(c.nAppliedX, c.nAppliedY);
    EXPECT_EQ(BoundsOf(a), Bounds(rcMoved));

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(BoundsOf(a), Bounds(c.rcStart));
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(BoundsOf(a), Bounds(rcMoved));
}

// The limit can shorten an offset, as with right edge 950 + 100 cut to 1000, which leaves 50. It
// can also lengthen one: left edge -20 + 10 is still outside, so 20 is applied. A shape larger
// than the page is lined up with the top or left edge: top -100 needs 100 to reach 0, although the
// bottom then lies at 1300.
INSTANTIATE_TEST_SUITE_P(
    Page, ClampedMove,
    ::testing::Values(ClampCase{CRect(100, 100, 150, 150), 20, 30, 20, 30},        // inside
                      ClampCase{CRect(900, 900, 950, 950), 100, 100, 50, 50},      // past the far edges
                      ClampCase{CRect(10, 10, 60, 60), -30, 5, -10, 5},            // past the left edge
                      ClampCase{CRect(0, 500, 50, 550), -5, 0, 0, 0},              // nothing left to move
                      ClampCase{CRect(-20, 10, 30, 60), 10, 0, 20, 0},             // pushed in from outside
                      ClampCase{CRect(100, -100, 150, 1200), 20, 50, 20, 100},     // taller than the page
                      ClampCase{CRect(-50, -60, 1100, 1100), 5, 5, 50, 60}));      // wider and taller

TEST_F(Moves, FormLayoutLeavesTheOffsetAlone)
{
    TaggedShape* a = Add("a", CRect(900, 900, 950, 950));
    // With this option set the limit is off even though the page operations still ask for it; the
    // shape ends wholly past the canvas edge at 1000.
    page.SetLayoutOptionA(TRUE);
    CFOMoveCompsAction* pMove = MoveOf(a, 100, 100);
    ASSERT_TRUE(Do(pMove));
    EXPECT_EQ(pMove->GetOffsetX(), 100);
    EXPECT_EQ(BoundsOf(a), Bounds(1000, 1000, 1050, 1050));
}

TEST_F(Moves, OneShapeMovedByNothingIsRecorded)
{
    TaggedShape* a = Add("a", CRect(5, 5, 15, 15));
    // Unlike the list move, which is refused when nothing is left to move, the move of a single
    // shape is recorded even for (0, 0).
    EXPECT_TRUE(Do(new CFOMoveCompAction(&page, a, 0, 0)));
    EXPECT_TRUE(History().CanUndo());
    // The single move is not limited either: 5 - 7 puts the left edge at -2, outside the canvas,
    // and it stays there.
    ASSERT_TRUE(Do(new CFOMoveCompAction(&page, a, -7, 3)));
    EXPECT_EQ(BoundsOf(a), Bounds(-2, 8, 8, 18));
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(5, 5, 15, 15));
}

TEST_F(Moves, EmptyListIsNotRecorded)
{
    CFOCompList empty;
    EXPECT_FALSE(Do(new CFOMoveCompsAction(&page, &empty, 5, 5)));
}

TEST_F(Moves, PositionChangeUndoesToTheFormerRectangle)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    ASSERT_TRUE(Do(new CFOPositionShapeAction(&page, a, CRect(20, 30, 60, 50))));
    EXPECT_EQ(BoundsOf(a), Bounds(20, 30, 60, 50));
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 10, 10));
    History().RedoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(20, 30, 60, 50));

    // An empty target rectangle is accepted as a step but leaves the shape where it was.
    ASSERT_TRUE(Do(new CFOPositionShapeAction(&page, a, CRect(5, 5, 5, 5))));
    EXPECT_EQ(BoundsOf(a), Bounds(20, 30, 60, 50));
}

TEST_F(Moves, MirrorIsItsOwnUndo)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 20));
    // A shape not edited through frame handles is left where it is.
    TaggedShape* b = Add("b", CRect(20, 0, 30, 20));
    b->SetFrameHandles(FALSE);
    CFOCompList list;
    list.AddTail(a);
    list.AddTail(b);
    // Two equal points give no line to mirror about, so the action is refused.
    EXPECT_FALSE(Do(new CFOMirrorShapesAction(&page, &list, &list, CPoint(100, 0), CPoint(100, 0))));
    // The axis is the upright line x = 100, which maps x to 200 - x: the edges 0 and 10 become 200
    // and 190, and y stays the same.
    ASSERT_TRUE(Do(new CFOMirrorShapesAction(&page, &list, &list, CPoint(100, 0), CPoint(100, 50))));
    EXPECT_EQ(BoundsOf(a), Bounds(190, 0, 200, 20));
    EXPECT_EQ(BoundsOf(b), Bounds(20, 0, 30, 20));
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 10, 20));
}

TEST_F(Moves, SkewAlongYChangesTheShapeAlongYOnly)
{
    TaggedShape* a = Add("a", CRect(0, 0, 100, 20));
    CFOCompList list;
    list.AddTail(a);
    // An angle of 0 is refused for both directions, so no step is recorded that would have nothing
    // to undo.
    EXPECT_FALSE(Do(new CFOPSkewYAction(&page, &list, &list, 0.0, 0.0, 0)));
    EXPECT_FALSE(Do(new CFOPSkewXAction(&page, &list, &list, 0.0, 0.0, 0)));
    ASSERT_TRUE(Do(new CFOPSkewYAction(&page, &list, &list, 0.0, 0.0, 300)));
    const CRect rc = a->GetBoundRect();
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.right, 100);
    // Only growth is checked, not the exact height; the left and right edges have to stay exactly
    // where they were.
    EXPECT_GT(rc.Height(), 20);
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 100, 20));
}

TEST_F(Moves, QuarterTurnAndItsUndo)
{
    TaggedShape* a = Add("a", CRect(0, 0, 20, 10));
    auto* pTurn = new CFORotateExtendAction(&page, a, 900);
    // The centre must be set before Do. Turning 20 by 10 about its middle (10,5) swaps the half
    // sizes: x runs from 10 - 5 to 10 + 5 and y from 5 - 10 to 5 + 10.
    pTurn->SetRotateCenter(10.0, 5.0);
    ASSERT_TRUE(Do(pTurn));
    EXPECT_EQ(BoundsOf(a), Bounds(5, -5, 15, 15));
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 20, 10));
    EXPECT_FALSE(Do(new CFORotateExtendAction(&page, a, 0)));
}

TEST_F(Moves, RotateMacroTurnsEachShapeAboutItsOwnCentre)
{
    TaggedShape* a = Add("a", CRect(0, 0, 20, 10));
    TaggedShape* b = Add("b", CRect(100, 100, 140, 120));
    auto* pLink = new FakeLink("L");
    page.AddShape(pLink);
    CFOCompList list;
    list.AddTail(a);
    list.AddTail(pLink);
    list.AddTail(b);
    auto* pRotate = new CFORotateAction(&page);
    // Filling the macro makes one child per shape that can be turned. Each child has its own
    // centre, here (10,5) for a and (120,110) for b, so the shapes turn in place and keep their
    // distance.
    pRotate->AddShapes(&list, 900);
    EXPECT_EQ(pRotate->GetChildren().GetCount(), 2);  // no child for the link
    ASSERT_TRUE(Do(pRotate));
    EXPECT_EQ(BoundsOf(a), Bounds(5, -5, 15, 15));
    EXPECT_EQ(BoundsOf(b), Bounds(110, 90, 130, 130));
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 20, 10));
    EXPECT_EQ(BoundsOf(b), Bounds(100, 100, 140, 120));

    // By 0, or over links only, the macro changes nothing and is still a step.
    auto* pNone = new CFORotateAction(&page);
    // A single rotation by 0 is refused, as the test above shows, but the macro is recorded
    // whatever it was filled with.
    pNone->AddShapes(&list, 0);
    EXPECT_TRUE(Do(pNone));
    CFOCompList onlyLinks;
    onlyLinks.AddTail(pLink);
    auto* pLinks = new CFORotateAction(&page);
    pLinks->AddShapes(&onlyLinks, 900);
    EXPECT_TRUE(Do(pLinks));
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 20, 10));
}

// The macro keeps the centres its shapes had when it was filled, also when a shape moves before
// it runs; undo turns back about the same point.
TEST_F(Moves, RotateMacroKeepsTheCentresItWasFilledWith)
{
    TaggedShape* a = Add("a", CRect(0, 0, 20, 10));
    CFOCompList list;
    list.AddTail(a);
    auto* pRotate = new CFORotateAction(&page);
    pRotate->AddShapes(&list, 900);
    // The shape is moved directly, without an action, between filling and running the macro;
    // UpdateBounds then brings its rectangle up to date. Its own centre is now (110,5), and
    // turning about that would give (105, -5, 115, 15).
    a->OffsetShape(100, 0);
    a->UpdateBounds();
    ASSERT_TRUE(Do(pRotate));
    EXPECT_EQ(BoundsOf(a), Bounds(5, 95, 15, 115));  // about (10, 5)
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(100, 0, 120, 10));
}

TEST_F(Moves, CommonRotationKeepsTheCentreOfTheSelection)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    TaggedShape* b = Add("b", CRect(30, 0, 40, 10));
    CFOCompList list;
    list.AddTail(a);
    list.AddTail(b);
    EXPECT_FALSE(Do(new CFONewRotateAction(&page, &list, &list, 0.0, 0.0, 0)));
    // The quarter turn about (0,0) maps (x, y) to (-y, x), so the union (0, 0, 40, 10) becomes
    // (-10, 0, 0, 40) with its centre at (-5,20). The action then shifts both shapes by (25,-15)
    // to bring the centre back to (20,5).
    ASSERT_TRUE(Do(new CFONewRotateAction(&page, &list, &list, 0.0, 0.0, 900)));
    CRect rcUnion;
    rcUnion.UnionRect(a->GetBoundRect(), b->GetBoundRect());
    EXPECT_EQ(rcUnion.CenterPoint(), CPoint(20, 5));
    EXPECT_EQ(rcUnion.Width(), 10);
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 10, 10));
    EXPECT_EQ(BoundsOf(b), Bounds(30, 0, 40, 10));
}

// One shape, or a selection that is not the turned list, turns about the given centre and is
// not moved back to the centre of its former bounds.
TEST_F(Moves, CommonRotationOfOneShapeOrOfAnotherSelectionStaysWhereItTurned)
{
    TaggedShape* a = Add("a", CRect(0, 0, 20, 10));
    TaggedShape* b = Add("b", CRect(30, 0, 40, 10));
    // Each row names the shapes to turn, the selection passed along with them and the expected
    // bounds of a and b. In the first row b is not turned and must keep its place.
    const struct {
        const char* name;
        std::vector<CFODrawShape*> shapes, selection;
        Bounds a, b;
    } cases[] = {
        {"one shape", {a}, {a}, {-10, 0, 0, 20}, {30, 0, 40, 10}},
        {"a selection of another count", {a, b}, {a}, {-10, 0, 0, 20}, {-10, 30, 0, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFOCompList shapes, selection;
        for (CFODrawShape* p : c.shapes)
            shapes.AddTail(p);
        for (CFODrawShape* p : c.selection)
            selection.AddTail(p);
        // With no shift back, the result is the bare turn about (0,0): a goes from (0, 0, 20, 10)
        // to (-10, 0, 0, 20).
        ASSERT_TRUE(Do(new CFONewRotateAction(&page, &shapes, &selection, 0.0, 0.0, 900)));
        EXPECT_EQ(BoundsOf(a), c.a);
        EXPECT_EQ(BoundsOf(b), c.b);
        History().UndoAction();
        EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 20, 10));
        EXPECT_EQ(BoundsOf(b), Bounds(30, 0, 40, 10));
    }
}

}  // namespace
// The type numbers by which the canvas refreshes, and the names of the Undo and Redo items; the
// rotation of a list and the skew in Y share a number.
TEST_F(Moves, TypeNumbersAndNames)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    CFOCompList list;
    list.AddTail(a);
    // These actions are never run or handed to the history, so the row owns them and frees them at
    // the end of the test.
    struct Row {
        std::unique_ptr<CFOBaseAction> pAction;
        int nType;
        const char* pszName;
    };
    Row rows[] = {
        {std::make_unique<CFOMoveCompAction>(&page, a, 1, 1), 5, "Move Shape"},
        {std::make_unique<CFOMoveCompsAction>(&page, &list, 1, 1), 6, "Move Shapes"},
        {std::make_unique<CFOPositionShapeAction>(&page, a, CRect(1, 1, 5, 5)), 52, "Position change"},
        {std::make_unique<CFOMirrorShapesAction>(&page, &list, &list, CPoint(100, 0), CPoint(100, 50)), 58,
         "Free Mirror Shape"},
        {std::make_unique<CFOPSkewXAction>(&page, &list, &list, 0, 0, 10), 50, "Skew with X"},
        {std::make_unique<CFOPSkewYAction>(&page, &list, &list, 0, 0, 10), 57, "Skew with Y"},
        {std::make_unique<CFONewRotateAction>(&page, &list, &list, 0, 0, 10), 57, "Rotate Shape"},
        {std::make_unique<CFORotateExtendAction>(&page, a, 10), 27, "Rotate Shape"},
        {std::make_unique<CFORotateAction>(&page), 28, "Rotate Shape"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszName);
        CString strName;
        r.pAction->GetActionName(strName);
        EXPECT_EQ(r.pAction->GetActionType(), r.nType);
        EXPECT_EQ(strName.ToUtf8(), r.pszName);
    }
}
