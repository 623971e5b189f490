/*
 * Drives the page's geometric edits on real shapes and compares the resulting rectangles with
 * hand-computed ones. The fixture owns one page and a journal. Its helper puts a shape on the page
 * and clears the modified flag, so a later check of that flag speaks for the edit under test
 * alone. Most tests then pass shapes to the page, singly or in a list, and look at three things:
 * the return value, the new bounds and whether the page counts as changed. Refused edits are
 * checked as closely as accepted ones, since they must leave the bounds alone.
 */
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page_test_support.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

// ---- Geometric edits on a page

class PageGeom : public ::testing::Test {
protected:
    PageGeom() { page.SetModifiedFlag(FALSE); }

    // The page takes the shape over and releases it, so tests keep only a plain pointer. Frame
    // handles are switched on because the skew edits pass over shapes without them.
    CountedShape* Add(const char* tag, const CRect& rc)
    {
        auto* p = new CountedShape(journal, tag, rc);
        p->SetFrameHandles(TRUE);
        page.AddShape(p);
        page.SetModifiedFlag(FALSE);
        return p;
    }
    static CRect Bounds(CFODrawShape* p) { return p->GetBoundRect(); }

    ShapeJournal journal;  // declared before the page: the page releases its shapes first
    CFODataModel page;
};

TEST_F(PageGeom, ScaleShapesKeepsTheAnchorAndRefusesNoOrDegenerateScales)
{
    CountedShape* a = Add("a", CRect(10, 20, 30, 60));
    CFOCompList list;
    list.AddTail(a);

    EXPECT_FALSE(page.ScaleShapes(&list, 1.0, 1.0, 0));
    EXPECT_FALSE(page.ScaleShapes(&list, 0.0, 2.0, 0)) << "a zero factor could not be undone";
    EXPECT_EQ(Bounds(a), CRect(10, 20, 30, 60));
    EXPECT_FALSE(page.IsModified());

    // Width 20 doubles to 40 from the fixed left edge: 10 + 40 = 50. The height keeps its factor
    // of 1.
    EXPECT_TRUE(page.ScaleShapes(&list, 2.0, 1.0, 0));
    EXPECT_EQ(Bounds(a), CRect(10, 20, 50, 60)) << "left and top stay with anchor 0";
    EXPECT_TRUE(page.IsModified());

    // This starts from the 40 by 40 result above. Halved to 20 by 20 with (50, 60) fixed, the
    // top-left lands on (30, 40).
    EXPECT_TRUE(page.ScaleShapeAbout(a, 0.5, 0.5, 4));
    EXPECT_EQ(Bounds(a), CRect(30, 40, 50, 60)) << "bottom-right stays with anchor 4";
}

struct KeepCase {
    const char* name;
    CRect start;
    bool bMoveProtect;
    CRect expected;
    bool bMoved;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class KeepOnCanvas : public PageGeom, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepOnCanvas, MovesBackInsideAsFarAsAllowed)
{
    const KeepCase& c = GetParam();
    page.SetCanvasSize(CRect(0, 0, 500, 500));
    CountedShape* a = Add("a", c.start);
    if (c.bMoveProtect)
        a->SetPropBool(P_ID_MOVEPROTECT, TRUE);
    // The return value tells whether the shape moved, not whether it now fits: a protected shape
    // stays outside and yields FALSE.
    EXPECT_EQ(page.KeepShapeOnCanvas(a) != FALSE, c.bMoved);
    EXPECT_EQ(Bounds(a), c.expected);
}

// Shapes are shifted, not resized. From the left, -20 needs +20, so 30 becomes 50. From below, 530
// overshoots 500 by 30, so 480 becomes 450. The 600 wide shape cannot fit; its right edge goes
// from 550 to 500 and its left edge from -50 to -100.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepOnCanvas,
    ::testing::Values(KeepCase{"left of the canvas", CRect(-20, 10, 30, 40), false, CRect(0, 10, 50, 40), true},
                      KeepCase{"move-protected stays", CRect(-20, 10, 30, 40), true, CRect(-20, 10, 30, 40), false},
                      KeepCase{"below the canvas", CRect(100, 480, 150, 530), false, CRect(100, 450, 150, 500), true},
                      KeepCase{"wider than the canvas ends on its right edge", CRect(-50, 0, 550, 10), false,
                               CRect(-100, 0, 500, 10), true},
                      KeepCase{"inside stays", CRect(10, 10, 20, 20), false, CRect(10, 10, 20, 20), false}));

TEST_F(PageGeom, RotationsOfZeroChangeNothing)
{
    CountedShape* a = Add("a", CRect(0, 0, 40, 20));
    CFOCompList list;
    list.AddTail(a);
    EXPECT_FALSE(page.RotateShapes(&list, 0));
    EXPECT_FALSE(page.RotateShapeAbout(a, 0, 0, 0));
    EXPECT_FALSE(page.RotateListAround(&list, &list, 0, 0, 0));
    EXPECT_EQ(Bounds(a), CRect(0, 0, 40, 20));
    EXPECT_FALSE(page.IsModified());

    // Angles are in tenths of a degree, so 900 is a quarter turn and the 40 by 20 box becomes 20
    // by 40.
    EXPECT_TRUE(page.RotateShapes(&list, 900));
    const CRect rc = Bounds(a);
    EXPECT_EQ(rc.Width(), 20) << "a quarter turn about its own centre";
    EXPECT_EQ(rc.Height(), 40);
}

TEST_F(PageGeom, TurningAGroupAboutAPointKeepsItsCentreButNotASingleShape)
{
    CountedShape* a = Add("a", CRect(100, 100, 140, 120));
    CountedShape* b = Add("b", CRect(160, 100, 200, 120));
    CFOCompList both;
    both.AddTail(a);
    both.AddTail(b);
    // The common bounds run from (100, 100) to (200, 120), centre (150, 110). Turning about the
    // origin alone would carry that centre far away, so finding it unchanged shows that the group
    // is moved back. The tolerance of 1 allows for rounding.
    const CPoint centre = page.GetListBoundRect(&both).CenterPoint();
    ASSERT_TRUE(page.RotateListAround(&both, &both, 0.0, 0.0, 900));
    const CPoint after = page.GetListBoundRect(&both).CenterPoint();
    EXPECT_NEAR(after.x, centre.x, 1);
    EXPECT_NEAR(after.y, centre.y, 1);

    CFOCompList one;
    one.AddTail(a);
    // Taken afresh, because the group turn has already moved this shape.
    const CPoint before = Bounds(a).CenterPoint();
    ASSERT_TRUE(page.RotateListAround(&one, &one, 0.0, 0.0, 900));
    EXPECT_GT(std::abs(Bounds(a).CenterPoint().x - before.x) + std::abs(Bounds(a).CenterPoint().y - before.y), 50)
        << "one shape is not moved back";
}

TEST_F(PageGeom, ResizePageScalesTheShapesWithIt)
{
    page.SetCanvasSize(CRect(0, 0, 1000, 1000));
    CountedShape* a = Add("a", CRect(100, 100, 200, 200));
    CountedShape* b = Add("b", CRect(400, 300, 600, 350));
    EXPECT_FALSE(page.ResizePage(CSize(1000, 1000))) << "the current size";

    // The factors are new size over old: 500/1000 = 0.5 across and 2000/1000 = 2 down. Shape a
    // goes from 100..200 to 50..100 across and 200..400 down.
    ASSERT_TRUE(page.ResizePage(CSize(500, 2000)));
    EXPECT_EQ(page.GetPageExtentSize(), CSize(500, 2000));
    EXPECT_EQ(Bounds(a), CRect(50, 200, 100, 400));
    EXPECT_EQ(Bounds(b), CRect(200, 600, 300, 700));

    // A negative side keeps its length.
    ASSERT_TRUE(page.ResizePage(CSize(1000, -1)));
    EXPECT_EQ(page.GetPageExtentSize(), CSize(1000, 2000));
    // Only x is scaled, by 1000/500 = 2; the vertical extent from the previous resize stays.
    EXPECT_EQ(Bounds(a), CRect(100, 200, 200, 400));
}

TEST_F(PageGeom, ScaleAboutTheCanvasOriginScalesEveryShape)
{
    page.SetCanvasSize(CRect(0, 0, 1000, 1000));
    CountedShape* a = Add("a", CRect(100, 100, 200, 200));
    // The factors are passed by address, so they need variables. With the origin at (0, 0) each
    // coordinate is simply multiplied: x 100 to 200, y 100 to 50.
    double sx = 2.0, sy = 0.5;
    EXPECT_TRUE(page.ScaleShapesAboutOrigin(&sx, &sy));
    EXPECT_EQ(Bounds(a), CRect(200, 50, 400, 100));
    EXPECT_FALSE(page.IsModified()) << "no modified flag";
}

TEST_F(PageGeom, SkewsTouchOnlyFrameHandleShapes)
{
    CountedShape* a = Add("a", CRect(0, 0, 100, 100));
    CountedShape* b = Add("b", CRect(200, 0, 300, 100));
    b->SetFrameHandles(FALSE);
    CFOCompList list;
    list.AddTail(a);
    list.AddTail(b);
    EXPECT_FALSE(page.SkewShapesX(&list, 0, 0, 0));
    // 450 is 45 degrees. The call succeeds although b is skipped, because a is sheared.
    ASSERT_TRUE(page.SkewShapesX(&list, 450, 0.0, 0.0));
    EXPECT_NE(Bounds(a).Width(), 100) << "sheared along x";
    EXPECT_EQ(Bounds(b), CRect(200, 0, 300, 100));
}

TEST_F(PageGeom, DraggedSkewMirrorsOnTheDragLine)
{
    CountedShape* a = Add("a", CRect(0, 0, 100, 50));
    CountedShape* b = Add("b", CRect(0, 100, 100, 150));
    b->SetFrameHandles(FALSE);
    CFOCompList list;
    list.AddTail(a);
    list.AddTail(b);
    // A drag with equal ends has no direction, hence no line to mirror on, and is refused.
    EXPECT_FALSE(page.SkewShapesByDrag(&list, &list, CPoint(200, 0), CPoint(200, 0)));
    EXPECT_EQ(Bounds(a), CRect(0, 0, 100, 50));
    // The drag runs straight down, giving the line x = 200. Each x becomes 400 - x, so 0..100
    // turns into 300..400 while y stays.
    ASSERT_TRUE(page.SkewShapesByDrag(&list, &list, CPoint(200, 0), CPoint(200, 10)));
    EXPECT_EQ(Bounds(a), CRect(300, 0, 400, 50)) << "mirrored on the line x = 200";
    EXPECT_EQ(Bounds(b), CRect(0, 100, 100, 150));
    EXPECT_FALSE(page.IsModified());
}

TEST_F(PageGeom, SetShapeRectPlacesTheShape)
{
    CountedShape* a = Add("a", CRect(0, 0, 10, 10));
    ASSERT_TRUE(page.SetShapeRect(a, CRect(20, 30, 60, 90), 0, 0, 0, 0));
    EXPECT_EQ(Bounds(a), CRect(20, 30, 60, 90)) << "moved and sized";
    EXPECT_EQ(a->GetExtraRect(), CRect(20, 30, 60, 90));
    EXPECT_TRUE(page.IsModified());
    EXPECT_FALSE(page.SetShapeRect(nullptr, CRect(0, 0, 1, 1), 0, 0, 0, 0));
}

TEST_F(PageGeom, CornerInRectNeedsACornerNotJustCover)
{
    Add("a", CRect(0, 0, 100, 100));
    EXPECT_EQ(page.HasShapeCornerInRect(40, 40, 60, 60), 0) << "covered entirely, no corner inside";
    EXPECT_EQ(page.HasShapeCornerInRect(90, 90, 120, 120), 1);
    // A rectangle of no size, lying exactly on the corner, still finds it.
    EXPECT_EQ(page.HasShapeCornerInRect(100, 100, 100, 100), 1) << "edges count";
}

TEST_F(PageGeom, ListBoundsAreTheUnionOfTheNormalRectangles)
{
    CountedShape* a = Add("a", CRect(0, 0, 10, 10));
    CountedShape* b = Add("b", CRect(50, 60, 70, 80));
    const CRect ra = a->GetNormalRect(), rb = b->GetNormalRect();
    int bInView = 0;
    // With the flag at 0 every shape counts. Since a lies above and left of b, the union takes its
    // left and top from a and its right and bottom from b.
    EXPECT_EQ(page.GetListBounds(page.GetShapeList(), &bInView), CRect(ra.left, ra.top, rb.right, rb.bottom));
    CFOCompList list;
    list.AddTail(b);
    EXPECT_EQ(page.GetCompListBounds(&list, &bInView), rb);
    CFOCompList none;
    EXPECT_TRUE(page.GetCompListBounds(&none, &bInView).IsRectNull()) << "empty when none counts";

    // Asked for the shapes in view only, one out of view is left out.
    b->SetNewShape(0);
    list.AddHead(a);
    EXPECT_EQ(page.GetCompListBounds(&list, &bInView), CRect(ra.left, ra.top, rb.right, rb.bottom));
    bInView = 1;
    EXPECT_EQ(page.GetListBounds(page.GetShapeList(), &bInView), ra);
    EXPECT_EQ(page.GetCompListBounds(&list, &bInView), ra);
}

TEST_F(PageGeom, PageSizeFromAShapeSetsTheCanvasAndCaption)
{
    CountedShape* a = Add("a", CRect(0, 0, 10, 10));
    ASSERT_TRUE(page.SetPageSizeAndCaptionFromShape(a, u"Invoice", 0, 0, 800, 600));
    EXPECT_EQ(page.GetExtentRect(), CRect(0, 0, 800, 600));
    EXPECT_EQ(page.GetFormProperties()->m_strCaption, CString(u"Invoice"));
    EXPECT_EQ(a->GetExtraRect(), a->GetNormalRect());
    ASSERT_TRUE(page.SetPageSizeFromShape(a, 0, 0, 400, 300));
    EXPECT_EQ(page.GetExtentRect(), CRect(0, 0, 400, 300));
    EXPECT_EQ(page.GetFormProperties()->m_strCaption, CString(u"Invoice")) << "the caption stays";
    // The page outline follows the canvas: corners clockwise from the top-left.
    CFODrawShape* pOutline = page.GetOutlineShape();
    // Stops the test here on null, before the points are read through the pointer.
    ASSERT_NE(pOutline, nullptr);
    const CRect rc = page.GetExtentRect();
    const CPoint corners[] = {rc.TopLeft(), CPoint(rc.right, rc.top), rc.BottomRight(), CPoint(rc.left, rc.bottom)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pOutline->GetPoint(i), corners[i]) << i;
}

TEST_F(PageGeom, DefaultColoursGoToTheShapeAndTheForm)
{
    CountedShape* a = Add("a", CRect(0, 0, 10, 10));
    page.SetDefaultColors(a, RGB(1, 2, 3), RGB(4, 5, 6));
    EXPECT_TRUE(page.IsModified()) << "the page has changed";
    COLORREF cr = 0;
    // Asserted, since cr is reused: after a failed read the comparison would see a stale colour.
    ASSERT_TRUE(a->GetPropColor(cr, P_ID_BK_COLOR));
    EXPECT_EQ(cr, RGB(1, 2, 3));
    ASSERT_TRUE(a->GetPropColor(cr, P_ID_FONT_COLOR));
    EXPECT_EQ(cr, RGB(4, 5, 6));
    EXPECT_EQ(page.GetFormProperties()->m_crBackColor, RGB(1, 2, 3));
    EXPECT_EQ(page.GetFormProperties()->m_crFontColor, RGB(4, 5, 6));
}

}  // namespace
