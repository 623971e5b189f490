/*
 * Checks the actions that scale shapes about a fixed handle or resize the form, each with its
 * undo. One action scales a single shape, a macro applies that to each shape about its own handle,
 * and another action scales a whole list about one common point. Undoing uses reciprocal factors,
 * and a flip also moves the fixed handle, so the handle map is tested by itself. Expected
 * rectangles are written out in full, since the shapes must return to exactly where they were.
 */
#include "action/foscaleaction.h"
#include "link_fakes.h"

#include <gtest/gtest.h>

namespace {

class Scales : public ShapePage {};

// One scaling with its result, together with the factors and handle that its undo must have.
struct ScaleCase {
    double sx, sy;
    int nHandle;
    CRect rcStart;
    CRect rcScaled;
    double undoX, undoY;
    int nUndoHandle;
};

// GoogleTest finds this by its name and signature and uses it to print a failing parameter in
// readable form.
void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << "(" << c.sx << ", " << c.sy << ") handle " << c.nHandle;
}

class ScaleUndo : public Scales, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleUndo, UndoHasTheReciprocalFactorsAndPutsTheShapeBackExactly)
{
    const ScaleCase& c = GetParam();
    TaggedShape* a = Add("a", c.rcStart);
    auto* pScale = new CFOScaleExtendAction(&page, a, c.sx, c.sy, c.nHandle);
    ASSERT_TRUE(Do(pScale));
    EXPECT_EQ(BoundsOf(a), Bounds(c.rcScaled));

    // Made by hand only to read its factors and handle; it is never run. The history makes the
    // actual undo below.
    std::unique_ptr<CFOBaseAction> pUndo(pScale->MakeUndoAction());
    auto* pInverse = dynamic_cast<CFOScaleExtendAction*>(pUndo.get());
    ASSERT_NE(pInverse, nullptr);
    EXPECT_DOUBLE_EQ(pInverse->GetScaleX(), c.undoX);
    EXPECT_DOUBLE_EQ(pInverse->GetScaleY(), c.undoY);
    EXPECT_EQ(pInverse->GetHandle(), c.nUndoHandle);

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(BoundsOf(a), Bounds(c.rcStart));
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(BoundsOf(a), Bounds(c.rcScaled));
}

// Handles run clockwise from 0 at the top left to 7 at the left middle, and 8 is the centre. In
// the second case x = 10 stays fixed, so 10..30 flips to -10..10. The fixed corner is now the top
// right one, which is why the undo uses handle 2. In the last case the centre of 0..7 is the whole
// number 3, which gives 3 - 9 = -6 and 3 + 12 = 15.
INSTANTIATE_TEST_SUITE_P(
    Factors, ScaleUndo,
    ::testing::Values(
        ScaleCase{2.0, 1.0, 0, CRect(10, 10, 30, 20), CRect(10, 10, 50, 20), 0.5, 1.0, 0},
        ScaleCase{-1.0, 1.0, 0, CRect(10, 10, 30, 20), CRect(-10, 10, 10, 20), -1.0, 1.0, 2},
        ScaleCase{-1.0, -1.0, 1, CRect(10, 10, 30, 20), CRect(10, 0, 30, 10), -1.0, -1.0, 5},
        ScaleCase{1.0, -2.0, 4, CRect(10, 10, 30, 20), CRect(10, 20, 30, 40), 1.0, -0.5, 2},
        ScaleCase{3.0, 3.0, 8, CRect(0, 0, 7, 7), CRect(-6, -6, 15, 15), 1.0 / 3.0, 1.0 / 3.0, 8}));

TEST(ScaleHandleMap, FlipsMoveTheFixedPointToTheOppositeSide)
{
    // Each row belongs to the pair of signs at the same index below, and each column is the handle
    // before the flip. A handle in the middle of a side stays put when the flip runs along that
    // side, such as 1 when x is flipped.
    const int expected[4][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7},  // no flip
        {6, 5, 4, 3, 2, 1, 0, 7},  // y flipped
        {2, 1, 0, 7, 6, 5, 4, 3},  // x flipped
        {4, 5, 6, 7, 0, 1, 2, 3},  // both
    };
    const double signs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int k = 0; k < 4; ++k)
        for (int h = 0; h < 8; ++h)
            EXPECT_EQ(FOMapScaleHandle(h, signs[k][0], signs[k][1]), expected[k][h]) << k << " " << h;
    // The centre is its own opposite, and numbers outside the handles come back unchanged.
    EXPECT_EQ(FOMapScaleHandle(8, -1, -1), 8);
    EXPECT_EQ(FOMapScaleHandle(-3, -1, 1), -3);
}

TEST_F(Scales, FactorsOfZeroOrOneAreRefused)
{
    TaggedShape* a = Add("a", CRect(10, 10, 30, 20));
    // A factor of zero has no reciprocal, so it could not be undone; 1 and 1 together would change
    // nothing.
    EXPECT_FALSE(Do(new CFOScaleExtendAction(&page, a, 0.0, 1.0, 0)));
    EXPECT_FALSE(Do(new CFOScaleExtendAction(&page, a, 2.0, 0.0, 0)));
    EXPECT_FALSE(Do(new CFOScaleExtendAction(&page, a, 1.0, 1.0, 0)));
    EXPECT_EQ(BoundsOf(a), Bounds(10, 10, 30, 20));
    // Refused actions leave no step behind.
    EXPECT_FALSE(History().CanUndo());

    // Inside a macro such a child changes nothing; the macro is still a step.
    CFOCompList list;
    list.AddTail(a);
    auto* pMacro = new CFOScaleAction(&page);
    pMacro->AddShapeList(&list, 0.0, 2.0, 0);
    EXPECT_TRUE(Do(pMacro));
    EXPECT_EQ(BoundsOf(a), Bounds(10, 10, 30, 20));
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(BoundsOf(a), Bounds(10, 10, 30, 20));
}

TEST_F(Scales, MacroScalesEveryShapeAboutItsOwnCorner)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    TaggedShape* b = Add("b", CRect(50, 50, 70, 60));
    auto* pLink = new FakeLink("L");
    page.AddShape(pLink);
    CFOCompList list;
    list.AddTail(a);
    list.AddTail(pLink);
    list.AddTail(b);
    auto* pMacro = new CFOScaleAction(&page);
    pMacro->AddShapeList(&list, 2.0, 3.0, 0);
    // The link gets no child, so only a and b are scaled.
    EXPECT_EQ(pMacro->GetChildren().GetCount(), 2);
    ASSERT_TRUE(Do(pMacro));
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 20, 30));
    // The top left corner of b, not that of the list, stays fixed: the width goes from 20 to 40
    // and the height from 10 to 30.
    EXPECT_EQ(BoundsOf(b), Bounds(50, 50, 90, 80));
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 10, 10));
    EXPECT_EQ(BoundsOf(b), Bounds(50, 50, 70, 60));

    CFOCompList onlyLinks;
    onlyLinks.AddTail(pLink);
    auto* pLinksOnly = new CFOScaleAction(&page);
    pLinksOnly->AddShapeList(&onlyLinks, 2.0, 2.0, 0);
    EXPECT_FALSE(pLinksOnly->HasChildren());
    EXPECT_TRUE(Do(pLinksOnly));
}

TEST_F(Scales, ListScaledAboutOnePointOfItsBounds)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    TaggedShape* b = Add("b", CRect(20, 0, 30, 10));
    auto* pLink = new FakeLink("L");
    page.AddShape(pLink);
    pLink->OffsetPosition(10, 5);
    CFOCompList empty;
    // With no shapes to scale the action is refused, unlike an empty macro.
    EXPECT_FALSE(Do(new CFONewScaleAction(&page, &empty, 2.0, 2.0, CRect(), 0)));

    CFOCompList list;
    list.AddTail(a);
    list.AddTail(b);
    list.AddTail(pLink);
    // The rectangle is passed empty, and the action takes the bounds of the list in its place, as
    // GetRect shows after the run.
    auto* pScale = new CFONewScaleAction(&page, &list, 2.0, 1.0, CRect(), 0);
    ASSERT_TRUE(Do(pScale));
    EXPECT_EQ(Bounds(pScale->GetRect()), Bounds(0, 0, 30, 10));
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 20, 10));
    // Everything is measured from the common left edge 0, so 20..30 becomes 40..60 and the gap
    // between the shapes doubles too.
    EXPECT_EQ(BoundsOf(b), Bounds(40, 0, 60, 10));
    EXPECT_EQ(pLink->GetBoundRect().left, 20);  // links scale too
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 10, 10));
    EXPECT_EQ(BoundsOf(b), Bounds(20, 0, 30, 10));
    EXPECT_EQ(pLink->GetBoundRect().left, 10);
}

TEST_F(Scales, FormSizeAndItsUndo)
{
    TaggedShape form("form", CRect(0, 0, 1000, 1000));
    // The form is a local object, so this extra reference keeps the actions from deleting it when
    // they release theirs.
    form.AddRef();
    double dWidth = 0, dHeight = 0;
    page.GetPageExtents(&dWidth, &dHeight);
    ASSERT_TRUE(Do(new CFOFormSizeAction(&page, &form, 0, 0, 800, 600)));
    EXPECT_EQ(Bounds(page.GetCanvasRect()), Bounds(0, 0, 800, 600));
    EXPECT_EQ(page.GetPageExtentSize(), CSize(800, 600));
    EXPECT_EQ(BoundsOf(&form), Bounds(0, 0, 800, 600));

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(Bounds(page.GetCanvasRect()), Bounds(0, 0, 1000, 1000));
    double dWidthAfter = 0, dHeightAfter = 0;
    page.GetPageExtents(&dWidthAfter, &dHeightAfter);
    // Compared exactly: the undo has to bring back the earlier extents themselves, which are kept
    // apart from the canvas rectangle.
    EXPECT_EQ(dWidthAfter, dWidth);
    EXPECT_EQ(dHeightAfter, dHeight);
    EXPECT_EQ(BoundsOf(&form), Bounds(0, 0, 1000, 1000));
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(Bounds(page.GetCanvasRect()), Bounds(0, 0, 800, 600));
    History().ClearActionHistory();  // the steps hold the local shape
}

}  // namespace
