// Snapping of dragged points and rectangles, and the page's guide lines.
#include "dc.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/fohelpline.h"
#include "page_test_support.h"
#include "property/fopropids.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Fixture for the snap tests. Each test gets its own page with all six snap switches off, so a
// result can come only from the switches that the test turns on itself.
class PageSnap : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 6; ++i)
            page.SetSnapSwitch(i, 0);
    }
    void TearDown() override
    {
        // These two options are global, not part of the page, and several tests switch one off.
        // Without this reset a later test would find snapping or guide lines disabled.
        FOGetGlobalResources().m_bSnapOption = TRUE;
        FOGetGlobalResources().m_bHelpLineOption = TRUE;
    }

    // Leaves exactly the given switches on. Everything is cleared first, so a loop over cases can
    // call it again without carrying over a switch from the case before.
    void Only(std::initializer_list<int> switches)
    {
        for (int i = 0; i < 6; ++i)
            page.SetSnapSwitch(i, 0);
        for (int n : switches)
            page.SetSnapSwitch(n, 1);
    }
    CFODrawShape* AddRect(const CRect& rc)
    {
        auto* pShape = new CFODrawShape;
        MakeRect(*pShape, rc);
        page.AddShape(pShape);
        return pShape;
    }
    // Needs the global guide line option on, because the page refuses a new line without it. The
    // snap switch plays no part in adding. The returned pointer lets a test look for or remove
    // this very line later.
    CFOPHelpLine* AddLine(int nKind, int x, int y)
    {
        auto* pLine = new CFOPHelpLine(nKind, CPoint(x, y));
        EXPECT_TRUE(page.AddHelpLine(pLine));
        return pLine;
    }
    // A grid of the size in logical units (the page's own unit conversion).
    void SetGridPixels(double dPixels)
    {
        // Converts one measure unit to logical units and divides by it: if a unit were 96 pixels,
        // a 20-pixel grid would be stored as 20 / 96 units.
        double dPerUnit = 1.0;
        page.UnitToLogical(page.GetMeasureUnitValue(), dPerUnit, 0);
        const double d = dPixels / dPerUnit;
        page.SetGridSize(d, d);
        // The pixel size is read back because the thresholds depend on it. A failing ASSERT leaves
        // only this helper, so the calling test still runs on.
        ASSERT_EQ(page.GetGridXInPixels(), static_cast<int>(dPixels));
        ASSERT_EQ(page.GetGridYInPixels(), static_cast<int>(dPixels));
    }
    CFOFormProperties& Form() { return *page.GetFormProperties(); }

    CFODataModel page;
};

TEST_F(PageSnap, GuideLineThresholdsAndTies)
{
    // With no grid the reach is 8 inclusive: 92 is 8 from the guide at 100 and snaps, 91 is 9 away
    // and stays. A 20-pixel grid extends it to 9, a 10-pixel grid does not reduce it. At 105,
    // guides at 100 and 110 are both 5 away and list order decides; a guide at 108 is only 3 away
    // and wins although it comes later. The point guide leaves (97, 220) alone: x is 3 off, but y
    // is 20 off.
    const struct {
        const char* name;
        int grid;        // pixels, 0: grid off
        std::vector<CFOPHelpLine> lines;
        CPoint point;
        bool snapped;
        CPoint result;
    } cases[] = {
        {"vertical guide at the hit width", 0, {{1, {100, 0}}}, {92, 50}, true, {100, 50}},
        {"vertical guide past the hit width", 0, {{1, {100, 0}}}, {91, 50}, false, {91, 50}},
        {"horizontal guide", 0, {{2, {0, 300}}}, {40, 306}, true, {40, 300}},
        {"20-pixel grid widens to 9", 20, {{1, {100, 0}}}, {91, 50}, true, {100, 50}},
        {"20-pixel grid, 10 off", 20, {{1, {100, 0}}}, {90, 50}, false, {90, 50}},
        {"10-pixel grid keeps 8", 10, {{1, {100, 0}}}, {91, 50}, false, {91, 50}},
        {"equal distance: the first line of the list", 0, {{1, {100, 0}}, {1, {110, 0}}}, {105, 50}, true, {100, 50}},
        {"equal distance, other order", 0, {{1, {110, 0}}, {1, {100, 0}}}, {105, 50}, true, {110, 50}},
        {"nearer later line wins", 0, {{1, {100, 0}}, {1, {108, 0}}}, {105, 50}, true, {108, 50}},
        {"vertical and horizontal together", 0, {{1, {100, 0}}, {2, {0, 200}}}, {97, 204}, true, {100, 200}},
        {"point guide needs both axes", 0, {{0, {100, 200}}}, {97, 220}, false, {97, 220}},
        {"point guide", 0, {{0, {100, 200}}}, {97, 204}, true, {100, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one page, so the lines of the case before must go or they would compete
        // with the new ones.
        page.DeleteAllHelpLines();
        Only({CFODataModel::kSnapHelpLines});
        // Set for every case, on or off: a grid left on from an earlier row would change the reach
        // of the rows marked 0.
        Form().m_bWithGrid = c.grid > 0;
        if (c.grid > 0)
            SetGridPixels(c.grid);
        for (const CFOPHelpLine& line : c.lines)
            AddLine(line.m_nKind, line.m_ptPosition.x, line.m_ptPosition.y);
        CPoint pt = c.point;
        EXPECT_EQ(page.SnapToHelpLines(pt) != FALSE, c.snapped);
        EXPECT_EQ(pt, c.result);
    }
}

TEST_F(PageSnap, GuideLinesNeedTheSwitchTheOptionAndTheShownFlag)
{
    // The line is added while its snap switch is still off, so the first refusal comes from the
    // switch and not from an empty list. The point is 5 away, well within reach, in every call.
    AddLine(1, 100, 0);
    CPoint pt(95, 0);
    EXPECT_FALSE(page.SnapToHelpLines(pt)) << "switch off";
    Only({CFODataModel::kSnapHelpLines});
    page.SetHelpLinesShown(FALSE);
    EXPECT_FALSE(page.SnapToHelpLines(pt));
    page.SetHelpLinesShown(TRUE);
    // The global option overrules both the page's switch and its shown flag, which are on at this
    // point.
    FOGetGlobalResources().m_bHelpLineOption = FALSE;
    EXPECT_FALSE(page.SnapToHelpLines(pt));
    FOGetGlobalResources().m_bHelpLineOption = TRUE;
    EXPECT_TRUE(page.SnapToHelpLines(pt));
    EXPECT_EQ(pt, CPoint(100, 0));
}

TEST_F(PageSnap, MarginThresholds)
{
    const double dWidth = 600, dHeight = 800;
    // The far edges lie at 600 and 800, which gives the right and bottom targets in the table: 600
    // - 14 = 586 with form layout, 600 - 7 = 593 and 800 - 7 = 793 without.
    page.SetPageExtents(&dWidth, &dHeight);
    // The nearest target wins on each axis separately. At x = 6 the page edge is 6 away and the
    // margin at 14 is 8 away, so the edge is taken. For (16, 797) x goes 2 to the margin at 14,
    // while y goes 3 to the page edge at 800. In the last row 20 is too far from the edge at 0, so
    // only the margin could have caught it.
    const struct {
        const char* name;
        BOOL formLayout;
        BOOL withMargin;
        CPoint point;
        bool snapped;
        CPoint result;
    } cases[] = {
        {"form margin at 14", TRUE, TRUE, {20, 400}, true, {14, 400}},
        {"right margin", TRUE, TRUE, {580, 400}, true, {586, 400}},
        {"past the hit width", TRUE, TRUE, {23, 400}, false, {23, 400}},
        {"page edge strictly nearer than the margin", TRUE, TRUE, {6, 400}, true, {0, 400}},
        {"bottom edge and left margin together", TRUE, TRUE, {16, 797}, true, {14, 800}},
        {"half a 14-pixel grid without form layout", FALSE, TRUE, {12, 400}, true, {7, 400}},
        {"far edge less half a grid", FALSE, TRUE, {590, 790}, true, {593, 793}},
        {"margin snapping off in the form", TRUE, FALSE, {20, 400}, false, {20, 400}},
    };
    // One grid size serves all rows; the rows without form layout expect half of it, 7, as their
    // distance from the page edge.
    SetGridPixels(14);
    Only({CFODataModel::kSnapMargins});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page.SetLayoutOptionA(c.formLayout);
        Form().m_bWithMargin = c.withMargin;
        CPoint pt = c.point;
        EXPECT_EQ(page.SnapToPageMargins(pt) != FALSE, c.snapped);
        EXPECT_EQ(pt, c.result);
    }
}

TEST_F(PageSnap, PointSnapsToASideOrAnOutlineCrossing)
{
    AddRect(CRect(100, 100, 200, 200));
    AddRect(CRect(150, 150, 250, 250));
    CPoint out;
    // The two outlines cross at (200, 150) and (150, 200). The point (197, 153) is 3 off the first
    // on both axes.
    Only({CFODataModel::kSnapOutlineCrossing});
    EXPECT_TRUE(page.SnapToShapes(nullptr, out, CPoint(197, 153), TRUE));
    EXPECT_EQ(out, CPoint(200, 150));
    EXPECT_FALSE(page.SnapToShapes(nullptr, out, CPoint(120, 120), TRUE)) << "no crossing near";
    // The output point is written even when nothing snaps: it then holds the input point, so a
    // caller can use it without testing the result.
    EXPECT_EQ(out, CPoint(120, 120));

    Only({CFODataModel::kSnapBoundRect});
    EXPECT_TRUE(page.SnapToShapes(nullptr, out, CPoint(104, 120), TRUE));
    EXPECT_EQ(out.x, 100);

    // The global snap option overrules the page's switches; the same point snapped just before.
    FOGetGlobalResources().m_bSnapOption = FALSE;
    EXPECT_FALSE(page.SnapToShapes(nullptr, out, CPoint(104, 120), TRUE));
    EXPECT_EQ(out, CPoint(104, 120));
}

// A guide line wins over a shape's side, a vertex (here the centre) over a side's middle; a hidden
// shape is not snapped to.
TEST_F(PageSnap, PointSnapOrderAndHiddenShapes)
{
    AddRect(CRect(90, 50, 200, 200));
    AddRect(CRect(300, 50, 320, 60));
    CFODrawShape* pHidden = AddRect(CRect(400, 400, 500, 500));
    // The point tried against this shape, (404, 450), is only 4 from its left side, so
    // invisibility alone keeps it from snapping.
    pHidden->SetPropBool(P_ID_VISIBLE, FALSE);
    AddLine(1, 100, 0);
    // In the first row the guide at 100 and the side at 90 are both 5 from x = 95, so the kind of
    // target decides. The small shape has its centre at (310, 55) and its top middle at (310, 50);
    // the point (310, 54) reaches the centre when the vertex switch is on and the top middle when
    // it is off.
    const struct {
        const char* name;
        std::vector<int> switches;
        CPoint point;
        bool snapped;
        CPoint result;
    } cases[] = {
        {"guide line before the side", {CFODataModel::kSnapHelpLines, CFODataModel::kSnapBoundRect}, {95, 100}, true,
         {100, 100}},
        {"the side without guide lines", {CFODataModel::kSnapBoundRect}, {95, 100}, true, {90, 100}},
        {"the centre before the top middle", {CFODataModel::kSnapBoundRect, CFODataModel::kSnapVertex}, {310, 54},
         true, {310, 55}},
        {"the top middle", {CFODataModel::kSnapBoundRect}, {310, 54}, true, {310, 50}},
        {"a hidden shape's side", {CFODataModel::kSnapBoundRect}, {404, 450}, false, {404, 450}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written out here because Only takes an initializer list, which cannot be made from the
        // vector in the table.
        for (int i = 0; i < 6; ++i)
            page.SetSnapSwitch(i, 0);
        for (int n : c.switches)
            page.SetSnapSwitch(n, 1);
        CPoint out;
        EXPECT_EQ(page.SnapToShapes(nullptr, out, c.point, TRUE) != FALSE, c.snapped);
        EXPECT_EQ(out, c.result);
    }
}

TEST_F(PageSnap, MovingShapesAreNotSnappedTo)
{
    CFODrawShape* pShape = AddRect(CRect(100, 100, 200, 200));
    CFOCompList moving;
    moving.AddTail(pShape);
    Only({CFODataModel::kSnapBoundRect});
    CPoint out;
    // With the last argument FALSE the shapes in the list are passed over, so a dragged shape does
    // not stick to its own side, here 4 away. TRUE makes the same list count for nothing.
    EXPECT_FALSE(page.SnapToShapes(&moving, out, CPoint(104, 120), FALSE));
    EXPECT_TRUE(page.SnapToShapes(&moving, out, CPoint(104, 120), TRUE)) << "all shapes count";
}

TEST_F(PageSnap, CentreAlignment)
{
    Only({CFODataModel::kSnapCentre});
    CFODrawShape* pLower = AddRect(CRect(90, 0, 110, 40));
    AddRect(CRect(100, 0, 120, 40));
    // The y is read from the shape, not written as a number, so that the points below differ from
    // the centre in x alone.
    const CPoint lowerCentre = pLower->GetCenterOfBounds();
    ASSERT_EQ(lowerCentre.x, 100);

    CPoint out;
    // A point already on a centre has nowhere to move, and that is reported as no snap.
    EXPECT_FALSE(page.SnapToShapes(nullptr, out, lowerCentre, TRUE)) << "already on a centre";
    EXPECT_EQ(out, lowerCentre);
    // x = 105 is 5 from both centres, 100 and 110. The point search settles this for the lower
    // shape, the rectangle search below for the upper one.
    EXPECT_TRUE(page.SnapToShapes(nullptr, out, CPoint(105, lowerCentre.y), TRUE));
    EXPECT_EQ(out, lowerCentre) << "equal distances: the lower shape's centre";

    CSize offset;
    CPoint centreX, centreY;
    BOOL bX = FALSE, bY = FALSE;
    // The rectangle lies far from both shapes, so the match comes from the point passed with it.
    // The offset is what that point still has to move: 110 - 105 = 5.
    EXPECT_TRUE(page.SnapRectToShapes(nullptr, CPoint(105, lowerCentre.y), CSize(0, 0), CRect(400, 400, 420, 420),
                                      offset, out, centreX, centreY, bX, bY));
    EXPECT_EQ(out, CPoint(110, lowerCentre.y)) << "equal distances: the upper shape's centre";
    EXPECT_EQ(offset, CSize(5, 0));
    EXPECT_TRUE(bX);
    EXPECT_EQ(centreX.x, 110);
}

TEST_F(PageSnap, ShapeCountCutoff)
{
    AddLine(1, 100, 0);
    Only({CFODataModel::kSnapHelpLines});
    // These shapes lie far from the guide and the tested point, so they matter only through their
    // number.
    for (int i = 0; i < 199; ++i)
        AddRect(CRect(2000 + i, 2000, 2010 + i, 2010));
    const struct {
        int shapesToAdd;
        // The steps add up on the same page: 199 + 1 = 200 shapes still let a point snap, 201 do
        // not.
        bool pointSnaps;
    } steps[] = {{1, true}, {1, false}};
    for (const auto& step : steps) {
        for (int i = 0; i < step.shapesToAdd; ++i)
            AddRect(CRect(3000, 3000, 3010, 3010));
        SCOPED_TRACE(page.GetShapeCount());
        CPoint out;
        EXPECT_EQ(page.SnapToShapes(nullptr, out, CPoint(95, 0), TRUE) != FALSE, step.pointSnaps);

        CSize offset;
        CPoint centreX, centreY;
        BOOL bX = FALSE, bY = FALSE;
        // The rectangle is first moved by the given offset, 90 + 5 = 95, and then snaps to the
        // guide at 100. The returned offset is the further 5, not the total of 10, and it is the
        // same on both sides of the limit.
        EXPECT_TRUE(page.SnapRectToShapes(nullptr, CPoint(0, 0), CSize(5, 0), CRect(90, 10, 120, 40), offset, out,
                                          centreX, centreY, bX, bY))
            << "rectangles fall back to guide lines";
        EXPECT_EQ(out, CPoint(100, 10));
        EXPECT_EQ(offset, CSize(5, 0));
    }
}

// A dragged rectangle's edge or corner nearest to a shape's side snaps onto it; the offset moves
// the rectangle there.
TEST_F(PageSnap, DraggedRectangleSnapsItsNearestEdgeToAShape)
{
    AddRect(CRect(100, 100, 200, 200));
    // The second row becomes the first once its offset is added: 193 + 10 = 203 and 140 + 10 =
    // 150. Its result is therefore also -3, counted from the moved rectangle and not from the one
    // passed in.
    const struct {
        const char* name;
        int nSwitch;
        CRect rect;
        CSize offset;
        CPoint out;
        CSize outOffset;
    } cases[] = {
        {"left edge to the right side", CFODataModel::kSnapBoundRect, CRect(203, 150, 250, 180), CSize(0, 0),
         CPoint(200, 150), CSize(-3, 0)},
        {"moved by the offset first", CFODataModel::kSnapBoundRect, CRect(193, 140, 240, 170), CSize(10, 10),
         CPoint(200, 150), CSize(-3, 0)},
        {"top-left corner to the vertex", CFODataModel::kSnapVertex, CRect(203, 204, 250, 260), CSize(0, 0),
         CPoint(200, 200), CSize(-3, -4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Only({c.nSwitch});
        CSize outOffset;
        CPoint out, centreX, centreY;
        BOOL bX = FALSE, bY = FALSE;
        ASSERT_TRUE(page.SnapRectToShapes(nullptr, CPoint(0, 0), c.offset, c.rect, outOffset, out, centreX, centreY,
                                          bX, bY));
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(outOffset, c.outOffset);
        // Centre alignment has its own switch, which is off here, so neither axis may report a
        // centre.
        EXPECT_FALSE(bX || bY);
    }
    // Nothing near: no snap.
    CSize outOffset;
    CPoint out, centreX, centreY;
    BOOL bX = FALSE, bY = FALSE;
    EXPECT_FALSE(page.SnapRectToShapes(nullptr, CPoint(0, 0), CSize(0, 0), CRect(300, 300, 340, 340), outOffset, out,
                                       centreX, centreY, bX, bY));
}

TEST_F(PageSnap, RectangleCornersTakeTheLastSnap)
{
    AddRect(CRect(100, 100, 200, 200));
    Only({CFODataModel::kSnapBoundRect});
    // Starts from values other than zero to show that a failed search clears both distances
    // instead of leaving them untouched.
    int dx = 9, dy = 9;
    EXPECT_FALSE(page.SnapRectCorners(nullptr, CRect(400, 400, 450, 450), dx, dy, TRUE));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // The top-left corner lies near the shape's bottom-right corner.
    EXPECT_TRUE(page.SnapRectCorners(nullptr, CRect(203, 204, 260, 260), dx, dy, TRUE));
    // The distances lead from the corner to the shape: 200 - 203 = -3 and 200 - 204 = -4.
    EXPECT_EQ(dx, -3);
    EXPECT_EQ(dy, -4);
}

TEST_F(PageSnap, NearestAlignmentTiesGoToThePairMetLast)
{
    CPoint p1, p2;
    // x: right 10 meets centre 10 and centre 5 meets left 5; the later pair wins.
    page.NearestAlignment(CRect(0, 0, 10, 10), CRect(5, 100, 15, 140), p1, p2);
    EXPECT_EQ(p1.x, 5);
    EXPECT_EQ(p2.x, 5);
    // In y the closest pair is bottom 10 and top 100, 90 apart. This search has no reach limit; it
    // always names a nearest pair here, however far.
    EXPECT_EQ(p1.y, 10);
    EXPECT_EQ(p2.y, 100);
}

TEST_F(PageSnap, GuideLineList)
{
    CFOPHelpLine* pVertical = AddLine(1, 100, 0);
    AddLine(2, 0, 50);
    // The tolerance of 3 is not symmetric. Below the line's position it reaches 3, above it 4: for
    // the vertical line at 100, 97 and 104 hit while 105 misses, and for the horizontal one at 50,
    // 46 misses while 54 hits.
    EXPECT_EQ(page.HitHelpLine(CPoint(97, 400), 3), pVertical);
    EXPECT_EQ(page.HitHelpLine(CPoint(104, 400), 3), pVertical) << "one more to the right";
    EXPECT_EQ(page.HitHelpLine(CPoint(105, 400), 3), nullptr);
    EXPECT_EQ(page.HitHelpLine(CPoint(400, 46), 3), nullptr);
    EXPECT_EQ(page.HitHelpLine(CPoint(400, 54), 3), page.GetHelpLineAt(1));

    CFOPHelpLine stranger(1, CPoint(5, 5));
    // A line that is not in the list gives 0xFFFF and leaves the list as it was.
    EXPECT_EQ(page.RemoveHelpLine(&stranger), 0xFFFF);
    EXPECT_EQ(page.GetHelpLineCount(), 2);
    // Cleared first so that the check below shows the removal itself marking the page as modified.
    page.SetModifiedFlag(FALSE);
    EXPECT_EQ(page.RemoveHelpLine(pVertical), 1);
    EXPECT_EQ(page.GetHelpLineCount(), 1);
    EXPECT_TRUE(page.IsModified());

    FOGetGlobalResources().m_bHelpLineOption = FALSE;
    auto* pRefused = new CFOPHelpLine(1, CPoint(1, 1));
    EXPECT_FALSE(page.AddHelpLine(pRefused));
    // A refused line still belongs to the caller, which has to delete it.
    delete pRefused;
    // The point lies exactly on the remaining line, so only the option can cause the miss.
    // Removing is blocked as well: it returns 0, unlike the 0xFFFF for an unknown line, and the
    // line stays.
    EXPECT_EQ(page.HitHelpLine(CPoint(400, 50), 3), nullptr);
    EXPECT_EQ(page.RemoveHelpLine(page.GetHelpLineAt(0)), 0);
    EXPECT_EQ(page.GetHelpLineCount(), 1);
}

TEST_F(PageSnap, GuideLinesDrawAcrossTheArea)
{
    AddLine(1, 10, 0);
    AddLine(2, 0, 20);
    CImageDC dc(40, 40);
    // The result is the number of lines drawn. The pixels checked lie on the vertical line at x =
    // 10, on the horizontal one at y = 20, and on neither, where the background must stay white.
    EXPECT_EQ(page.DrawHelpLines(&dc, CPoint(0, 0), CPoint(39, 39)), 2);
    EXPECT_EQ(dc.GetPixel(10, 5), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(30, 20), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(30, 5), RGB(255, 255, 255));

    page.SetHelpLinesShown(FALSE);
    EXPECT_EQ(page.DrawHelpLines(&dc, CPoint(0, 0), CPoint(39, 39)), 0);
}

}  // namespace
