/*
 * Drives the shape actor manager against a small in-memory image and checks both the numbers it
 * reports and the pixels it leaves. The fixture feeds the manager a selection, a test starts a
 * move, scale, rotation or handle drag, and the matching End call has to bring back the image
 * copied beforehand. Because feedback is drawn on top of the picture, Track calls and End calls go
 * in pairs. Two counters tell what is currently on the image: one for the rectangle outline, the
 * other for the ghost of a dragged handle.
 */
#include "action/foshapeactor.h"
#include "dc.h"
#include "link_fakes.h"
#include "page_fixture.h"

#include <QImage>

namespace {

class ShapeActors : public ShapePage {
protected:
    ShapeActors() : dc(120, 80) {}

    // Two shapes tracked; the stored rectangle is their union.
    void Track()
    {
        // The list is local, so it is gone when Track returns; what the tests later read comes
        // from what the manager took out of it here. ResetOutline comes last, when the union
        // rectangle of the new selection is known.
        std::vector<TaggedShape*> shapes = AddRow(2);
        CFOCompList list;
        for (TaggedShape* p : shapes)
            list.AddTail(p);
        actors.SetShapes(&list, page.GetShapeCount());
        actors.SetHeldShapes(&list);
        actors.InitTracking();
        actors.ResetOutline();
    }
    // copy() gives a deep copy, so drawing through dc afterwards does not change a snapshot taken
    // earlier.
    QImage Snapshot() { return dc.GetImage()->copy(); }

    CImageDC dc;
    CFOShapeActorManager actors;
};

TEST_F(ShapeActors, StoredRectIsUnionAndActorsHoldShapes)
{
    Track();
    EXPECT_EQ(2, actors.GetActorCount());
    EXPECT_EQ(Bounds(0, 0, 30, 10), Bounds(actors.GetStoredRect()));
    CPoint pt;
    actors.GetReferencePoint(pt);
    EXPECT_EQ(CPoint(0, 0), pt);
    TaggedShape* a = dynamic_cast<TaggedShape*>(page.GetShapeAt(0));
    page.RemoveShape(a);
    EXPECT_EQ(2, live);  // the actors keep it alive
    // Reset drops the actors' hold on the removed shape, so live falls from 2 to 1; the one left
    // is the second shape, still on the page.
    actors.Reset();
    EXPECT_EQ(1, live);
    EXPECT_EQ(0, actors.GetActorCount());
}

TEST_F(ShapeActors, ZeroMoveDrawsNothing)
{
    Track();
    const QImage before = Snapshot();
    // Offset 0, factors 1.0 and angle 0 change nothing, so no outline may be counted as drawn;
    // otherwise a later End call would have something to erase.
    actors.TrackMove(&dc, 0, 0, CPoint());
    actors.TrackScale(&dc, 5, 5, CPoint(), 1.0, 1.0, FALSE);
    EXPECT_EQ(0, actors.TrackRotateAbout(&dc, 5, 5, 0, nullptr));
    EXPECT_EQ(0, actors.GetOutlineCount());
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(ShapeActors, MoveDrawsOneRectangleAndEndErasesIt)
{
    Track();
    const QImage before = Snapshot();
    // The two shapes share one outline: the union (0, 0, 30, 10) shifted by (20, 30) gives (20,
    // 30, 50, 40).
    actors.TrackMove(&dc, 20, 30, CPoint());
    EXPECT_EQ(1, actors.GetOutlineCount());
    CRect rc;
    actors.GetBoundRect(rc);
    EXPECT_EQ(Bounds(20, 30, 50, 40), Bounds(rc));
    EXPECT_FALSE(Snapshot() == before);
    actors.EndMoveFeedback(&dc);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(0, actors.GetOutlineCount());
    // A second end right after draws nothing.
    actors.EndMoveFeedback(&dc);
    EXPECT_TRUE(Snapshot() == before);
}

// The moved outline is drawn with the tracking brush over the page: inside it the light fill.
TEST_F(ShapeActors, MoveOutlineIsFilledWithTheTrackingBrush)
{
    Track();
    actors.TrackMove(&dc, 40, 40, CPoint());
    // OR-ing in the alpha byte makes the comparison depend on colour alone. The point (55, 45) is
    // the middle of the moved rectangle (40, 40, 70, 50).
    EXPECT_EQ(qRgb(240, 242, 255), Snapshot().pixel(55, 45) | 0xff000000);
    EXPECT_EQ(qRgb(255, 255, 255), Snapshot().pixel(15, 5) | 0xff000000);  // where the shapes are
    // Its border is dotted: along the top edge black and light pixels alternate.
    const QImage image = Snapshot();
    int nBlack = 0;
    // The 26 samples stay clear of both corners of the edge from 40 to 70. A solid line would
    // count 26 and a missing one 0, so 7 to 19 black pixels mean a dotted line.
    for (int x = 42; x < 68; ++x)
        nBlack += (image.pixel(x, 40) & 0xFFFFFF) == 0;
    EXPECT_GT(nBlack, 6);
    EXPECT_LT(nBlack, 20);
    actors.EndMoveFeedback(&dc);
}

// Nothing selected: no stored rectangle, and the outline of a move has no size.
TEST_F(ShapeActors, EmptySelectionGivesAnOutlineOfNoSize)
{
    // Starting from a filled selection shows that an empty list really clears the earlier actors
    // and their rectangle.
    Track();
    CFOCompList empty;
    actors.SetShapes(&empty, page.GetShapeCount());
    EXPECT_EQ(0, actors.GetActorCount());
    EXPECT_EQ(Bounds(0, 0, 0, 0), Bounds(actors.GetStoredRect()));
    actors.ResetOutline();
    // The empty rectangle sits at the origin, so the move puts both of its corners at (3, 4).
    actors.TrackMove(&dc, 3, 4, CPoint());
    CRect rc;
    actors.GetBoundRect(rc);
    EXPECT_EQ(Bounds(3, 4, 3, 4), Bounds(rc));
    actors.EndMoveFeedback(&dc);
    const QImage before = Snapshot();
    // With no actors there is no ghost to draw, and the count stays 0.
    actors.DragVertex(&dc, 0, 0, CPoint(5, 5), 0);
    actors.TrackRotateByPoints(&dc, CPoint(1, 1), CPoint(5, 9));
    EXPECT_EQ(0, actors.GetDrawnCount());
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(ShapeActors, ScaleAndRotateDrawTwiceRestoreTheImage)
{
    Track();
    const QImage before = Snapshot();
    // Scaling about the origin keeps the top-left corner: 30 * 2 = 60 wide and 10 * 3 = 30 high.
    actors.TrackScale(&dc, 0, 0, CPoint(), 2.0, 3.0, FALSE);
    CRect rc;
    actors.GetBoundRect(rc);
    EXPECT_EQ(Bounds(0, 0, 60, 30), Bounds(rc));
    EXPECT_FALSE(Snapshot() == before);
    actors.EndScaleFeedback(&dc);
    EXPECT_TRUE(Snapshot() == before);
    actors.EndScaleFeedback(&dc);  // a second end draws nothing
    EXPECT_TRUE(Snapshot() == before);

    // Puts the outline back to the stored rectangle, so the rotation does not start from the
    // scaled one.
    actors.ResetOutline();
    EXPECT_EQ(1, actors.TrackRotateAbout(&dc, 15, 5, 900, nullptr));
    actors.GetBoundRect(rc);
    EXPECT_EQ(Bounds(10, -10, 20, 20), Bounds(rc));  // a quarter turn about the middle
    EXPECT_FALSE(Snapshot() == before);
    actors.EndRotateFeedback(&dc);
    EXPECT_TRUE(Snapshot() == before);
    actors.EndRotateFeedback(&dc);
    EXPECT_TRUE(Snapshot() == before);

    // About the far corner: the corners are moved to it, scaled, and moved back.
    actors.ResetOutline();
    actors.TrackScale(&dc, 30, 10, CPoint(), 2.0, 3.0, FALSE);
    actors.GetBoundRect(rc);
    // Corner (0, 0) is (-30, -10) from the fixed point, scaled to (-60, -30), and lands at (-30,
    // -20). The reported bounds are not clipped to the image.
    EXPECT_EQ(Bounds(-30, -20, 30, 10), Bounds(rc));
    actors.EndScaleFeedback(&dc);
    EXPECT_TRUE(Snapshot() == before);
}

// The outline turns the way the shapes turn when the rotation is recorded.
TEST_F(ShapeActors, RotateOutlineTurnsAsTheShapesDo)
{
    TaggedShape* a = Add("a", CRect(10, 30, 110, 50));
    CFOCompList list;
    list.AddTail(a);
    actors.SetShapes(&list, page.GetShapeCount());
    actors.InitTracking();
    actors.ResetOutline();
    // Angles are in tenths of a degree, so 300 is 30 degrees. Corner (110, 30) lies (50, -10) from
    // the centre and turns to about (48.3, 16.3), which gives (108, 56).
    ASSERT_EQ(1, actors.TrackRotateAbout(&dc, 60, 40, 300, nullptr));
    a->RotateAround(300, 60, 40);
    const CPoint corner = a->GetPoint(1);  // the top-right corner, turned
    EXPECT_EQ(CPoint(108, 56), corner);
    // Inside the turned right end the light fill; its mirror above the middle stays white.
    EXPECT_EQ(qRgb(240, 242, 255), Snapshot().pixel(100, 52) | 0xff000000);
    EXPECT_EQ(qRgb(255, 255, 255), Snapshot().pixel(100, 28) | 0xff000000);
    actors.EndRotateFeedback(&dc);
    actors.Reset();
}

TEST_F(ShapeActors, FrameHandleOutsideRangeDoesNothing)
{
    Track();
    const QImage before = Snapshot();
    // 20 and 29 are the numbers just below and just above the accepted handles 21 to 28.
    actors.DragFrameHandle(&dc, CPoint(5, 5), 20);
    actors.DragFrameHandle(&dc, CPoint(5, 5), 29);
    EXPECT_EQ(0, actors.GetDrawnCount());
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(ShapeActors, FrameHandlesAtTheEndsOfTheRangeDrawTheGhost)
{
    Track();
    const QImage before = Snapshot();
    // Each pass ends with a clean image, so the same snapshot serves both handles.
    for (int nHandle : {21, 28}) {
        actors.DragFrameHandle(&dc, CPoint(5, 5), nHandle);
        EXPECT_EQ(1, actors.GetDrawnCount()) << nHandle;
        EXPECT_FALSE(Snapshot() == before) << nHandle;
        actors.EndFrameHandleFeedback(&dc);
        EXPECT_EQ(0, actors.GetDrawnCount()) << nHandle;
        EXPECT_TRUE(Snapshot() == before) << nHandle;
    }
}

TEST_F(ShapeActors, HandleGhostDrawnTwiceRestoresTheImage)
{
    Track();
    const QImage before = Snapshot();
    actors.DragVertex(&dc, 0, 0, CPoint(5, 5), 0);
    EXPECT_EQ(1, actors.GetDrawnCount());
    EXPECT_FALSE(Snapshot() == before);
    actors.EndHandleFeedback(&dc);
    EXPECT_EQ(0, actors.GetDrawnCount());
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(ShapeActors, OnePortRefersToTheCentre)
{
    // An empty selection does not count as all ports.
    EXPECT_FALSE(actors.AreAllPorts());
    auto* pPort = new FakePort("p");
    page.AddShape(pPort);
    CFOCompList list;
    list.AddTail(pPort);
    actors.SetShapes(&list, page.GetShapeCount());
    EXPECT_TRUE(actors.AreAllPorts());
    CPoint pt;
    actors.GetReferencePoint(pt);
    EXPECT_EQ(actors.GetStoredRect().CenterPoint(), pt);
    // One ordinary shape beside the port is enough to move the reference point from the centre to
    // the top-left corner.
    list.AddTail(Add("a", CRect(50, 50, 60, 60)));
    actors.SetShapes(&list, page.GetShapeCount());
    EXPECT_FALSE(actors.AreAllPorts());
    actors.GetReferencePoint(pt);
    EXPECT_EQ(actors.GetStoredRect().TopLeft(), pt);
    actors.Reset();
}

}  // namespace
