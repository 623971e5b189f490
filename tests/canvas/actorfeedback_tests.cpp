/*
 * Checks the feedback that CFOShapeActorManager draws while shapes are dragged. Most of it rests
 * on one property: drawing the same figure a second time brings back the image beneath it. A
 * typical test calls Track to give the manager its shapes, takes a snapshot, makes a tracking
 * call, sees the image change, then makes the matching End or Draw call and compares with the
 * snapshot. Other tests cover the cells of a bend grid, the storing of an actor in an archive, and
 * the switches that hide port marks during a drag.
 */
#include "action/foshapeactor.h"
#include "archive.h"
#include "dc.h"
#include "exception.h"
#include "figures/forectshape.h"
#include "file.h"
#include "geometry/fopsimplepolygon.h"
#include "link_fakes.h"
#include "page_fixture.h"
#include "ports/foportshape.h"
#include "proxy/visualproxy.h"
#include "shape/focompositeshape.h"

#include <QImage>

#include <functional>
#include <memory>

namespace {

class ActorFeedback : public ShapePage {
protected:
    ActorFeedback() : dc(120, 100) {}

    // Starts a tracking session: one list serves as both the tracked and the held shapes, and
    // InitTracking and ResetOutline follow once the manager has them. A test may call it again to
    // start over or to change shapes.
    void Track(std::initializer_list<CFODrawShape*> shapes)
    {
        CFOCompList list;
        for (CFODrawShape* p : shapes)
            list.AddTail(p);
        actors.SetShapes(&list, page.GetShapeCount());
        actors.SetHeldShapes(&list);
        actors.InitTracking();
        actors.ResetOutline();
    }
    // copy() duplicates the pixels, so later drawing on dc does not alter a snapshot already
    // taken.
    QImage Snapshot() { return dc.GetImage()->copy(); }
    // Points of the tracking copy, which a drag changes. RealPoints reads the shape itself, so the
    // two together show which of them a call has moved.
    static std::vector<CPoint> TrackPoints(CFODrawShape* p)
    {
        std::vector<CPoint> v;
        for (int i = 0; i < p->GetTrackPointCount(); ++i)
            v.emplace_back(p->GetTrackPointArray()[i]);
        return v;
    }
    static std::vector<CPoint> RealPoints(CFODrawShape* p)
    {
        std::vector<CPoint> v;
        for (int i = 0; i < p->GetPointCount(); ++i)
            v.push_back(p->GetPoint(i));
        return v;
    }
    // The mask drops the alpha byte, so opaque black, 0xFF000000, compares as 0.
    bool IsBlack(int x, int y) { return (dc.GetImage()->pixel(x, y) & 0xFFFFFF) == 0; }

    CImageDC dc;
    CFOShapeActorManager actors;
};

TEST_F(ActorFeedback, RotateByPointsTurnsTrackingCopyOnlyAndEndErases)
{
    TaggedShape* a = Add("a", CRect(20, 20, 60, 40));
    Track({a});
    const QImage before = Snapshot();
    // Start and end coincide, so there is no angle to turn by: nothing is drawn and no shape
    // counts as drawn.
    actors.TrackRotateByPoints(&dc, CPoint(70, 30), CPoint(70, 30));
    EXPECT_EQ(0, actors.GetDrawnCount());
    EXPECT_TRUE(Snapshot() == before);

    const std::vector<CPoint> real = RealPoints(a);
    // From the right of the centre (40, 30) to below it: a quarter turn.
    actors.TrackRotateByPoints(&dc, CPoint(70, 30), CPoint(40, 60));
    EXPECT_EQ(1, actors.GetDrawnCount());
    EXPECT_EQ(real, RealPoints(a));
    CRect rcTrack;
    a->GetTrackBoundRect(rcTrack);
    // The rectangle is 40 by 20 around (40, 30). A quarter turn makes it 20 by 40 around the same
    // centre: x from 30 to 50, y from 10 to 50.
    EXPECT_EQ(Bounds(30, 10, 50, 50), Bounds(rcTrack));
    EXPECT_FALSE(Snapshot() == before);
    // Besides erasing the figure, End brings the drawn count back to 0.
    actors.EndRotateByPointsFeedback(&dc);
    EXPECT_EQ(0, actors.GetDrawnCount());
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(ActorFeedback, LinkPointIndexPastTheEndMovesTheLastPoint)
{
    auto* pLink = new FakeLink("l");
    page.AddShape(pLink);
    Track({pLink});
    const int nLast = pLink->GetTrackPointCount() - 1;
    ASSERT_GT(nLast, 0);
    const QImage before = Snapshot();
    // Index 99 lies beyond the link's points and is brought down to the last one; the first point
    // must stay where it is.
    actors.DragLinkPoint(&dc, CPoint(), 99, CPoint(50, 60), CPoint());
    EXPECT_EQ(CPoint(50, 60), TrackPoints(pLink)[static_cast<size_t>(nLast)]);
    EXPECT_EQ(CPoint(0, 0), TrackPoints(pLink)[0]);
    EXPECT_EQ(1, actors.GetDrawnCount());
    EXPECT_FALSE(Snapshot() == before);
    // Nothing has moved since the drag, so this repeats its figure and thereby erases it.
    actors.DrawLinkFeedback(&dc, CPoint(), CPoint());
    EXPECT_TRUE(Snapshot() == before);
}

// A link that also implements FOCurveLinkOps. It records the index and position it is asked for
// and bends nothing, so a test can read exactly what the manager passed on.
class CurveLink : public FakeLink, public FOCurveLinkOps {
public:
    CurveLink() : FakeLink("c") {}
    BOOL SetCurveBendIndex(int nIndex, int x, int y) override
    {
        moves.push_back({nIndex, x, y});
        return TRUE;
    }
    std::vector<std::array<int, 3>> moves;
};

TEST_F(ActorFeedback, CurvePointGoesToTheCurvedLinkOnly)
{
    auto* pLink = new FakeLink("l");
    page.AddShape(pLink);
    Track({pLink});
    const QImage before = Snapshot();
    // FakeLink does not offer FOCurveLinkOps, so the call passes it over: nothing is drawn or
    // counted.
    actors.DragCurvePoint(&dc, CPoint(), 1, CPoint(30, 30), CPoint());
    EXPECT_EQ(0, actors.GetDrawnCount());
    EXPECT_TRUE(Snapshot() == before);

    auto* pCurve = new CurveLink;
    page.AddShape(pCurve);
    Track({pCurve});
    actors.DragCurvePoint(&dc, CPoint(), 99, CPoint(30, 40), CPoint());
    ASSERT_EQ(1u, pCurve->moves.size());
    // The index is limited before the link sees it, 99 arriving as the last track point, while the
    // coordinates arrive unchanged.
    EXPECT_EQ((std::array<int, 3>{pCurve->GetTrackPointCount() - 1, 30, 40}), pCurve->moves[0]);
}

TEST_F(ActorFeedback, FrameOfType102DrawsTheInnerFrameLower)
{
    TaggedShape* a = Add("a", CRect(10, 10, 90, 90));
    a->SetShapeType(102);
    Track({a});
    const QImage before = Snapshot();
    int nHandle = 0;  // the frame's far corner follows the point
    // The far corner is already at (90, 90), so the frame is drawn on the shape's own bounds, 10
    // to 90.
    actors.TrackRectHandles(&dc, 90, 90, &nHandle, 0, 0);
    EXPECT_EQ(1, actors.GetDrawnCount());
    EXPECT_TRUE(IsBlack(10, 50));   // outer left edge
    // The inner frame has its left edge at 10 + 14 = 24, its top at 10 + 32 = 42 and its bottom at
    // 90 - 14 = 76. The probe at y = 60 lies between top and bottom.
    EXPECT_TRUE(IsBlack(24, 60));   // inner left edge, 14 in
    EXPECT_TRUE(IsBlack(50, 42));   // inner top edge, 32 below the outer top
    EXPECT_FALSE(IsBlack(50, 24));  // no edge 14 below the top
    EXPECT_TRUE(IsBlack(50, 76));   // inner bottom edge
    actors.EndRectHandleFeedback(&dc);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(0, actors.GetDrawnCount());
}

// Plain frames draw their outline; the frame of type 101 also an inner one 14 inside.
TEST_F(ActorFeedback, FrameOutlinesByType)
{
    struct Case {
        int type;
        bool inner;
    };
    // With bounds of 10 to 90 an inner frame 14 inside shows at 24 on the left and top and at 76
    // on the right.
    for (const Case& c : {Case{0, false}, Case{100, false}, Case{101, true}}) {
        SCOPED_TRACE(c.type);
        TaggedShape* a = Add("a", CRect(10, 10, 90, 90));
        a->SetShapeType(c.type);
        Track({a});
        const QImage before = Snapshot();
        int nHandle = 0;
        actors.TrackRectHandles(&dc, 90, 90, &nHandle, 0, 0);
        EXPECT_TRUE(IsBlack(10, 50));  // outer left edge
        EXPECT_TRUE(IsBlack(50, 10));  // outer top edge
        EXPECT_EQ(c.inner, IsBlack(24, 50));
        EXPECT_EQ(c.inner, IsBlack(50, 24));
        EXPECT_EQ(c.inner, IsBlack(76, 50));
        // Type 102 has its inner top edge at this height.
        EXPECT_FALSE(IsBlack(50, 42));  // no lowered top
        actors.EndRectHandleFeedback(&dc);
        EXPECT_TRUE(Snapshot() == before);
        // Track gave the manager this shape, so the manager is reset before the shape leaves the
        // page. The next case starts with a new shape.
        actors.Reset();
        page.RemoveShape(a);
    }
}

TEST_F(ActorFeedback, FrameOfOtherTypesDrawsNothing)
{
    TaggedShape* a = Add("a", CRect(10, 10, 90, 90));
    a->SetShapeType(5);
    Track({a});
    const QImage before = Snapshot();
    int nHandle = 0;
    actors.TrackRectHandles(&dc, 90, 90, &nHandle, 0, 0);
    EXPECT_EQ(1, actors.DrawRectHandleFeedback(&dc));
    EXPECT_TRUE(Snapshot() == before);
}

// Callers read the corners by index, so the order matters: 0 top left, 1 top right, 2 bottom
// right, 3 bottom left.
FOPSimplePolygon Quad(int l, int t, int r, int b)
{
    const POINT pts[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    return FOPSimplePolygon(pts, nullptr, 4, FALSE);
}

TEST_F(ActorFeedback, ShearOfZeroDrawsNothingOtherwiseShearsAndErases)
{
    TaggedShape* a = Add("a", CRect(20, 20, 60, 60));
    Track({a});
    const FOPSimplePolygon frame = Quad(20, 20, 60, 60);
    FOPSimpleCompositePolygon outlines;
    outlines.Insert(Quad(30, 30, 50, 50));
    // A top or bottom handle.
    BOOL bVertical = TRUE;
    const QImage before = Snapshot();
    EXPECT_EQ(0, actors.TrackShear(&dc, CPoint(20, 60), outlines, frame, FALSE, FOFraction(1, 1), 0, &bVertical));
    EXPECT_TRUE(Snapshot() == before);

    // 45 degrees horizontally about the bottom-left corner.
    EXPECT_EQ(1, actors.TrackShear(&dc, CPoint(20, 60), outlines, frame, FALSE, FOFraction(1, 1), 4500, &bVertical));
    // The polygon with the frame's corners comes first and the one given outline after it; without
    // outlines there is a single polygon.
    ASSERT_EQ(2, actors.GetEditPolygons().GetCount());
    const FOPSimplePolygon& sheared = *actors.GetEditPolygons().GetObject(0);
    // Angles are in hundredths of a degree, so 4500 is 45 degrees, with a tangent of 1. Point 0
    // starts at (20, 20), 40 above the origin's row at y = 60, and lands at x = 20 + 40 = 60.
    EXPECT_EQ(60, sheared.GetPoint(0).x);  // the top 40 above the origin moves 40 across
    EXPECT_EQ(20, sheared.GetPoint(3).x);  // the origin's row stays
    EXPECT_EQ(20, actors.GetEditPolygon().GetPoint(0).x);  // the frame is not sheared
    EXPECT_FALSE(Snapshot() == before);
    actors.EndShearFeedback(&dc);
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(ActorFeedback, ShearScalesTheShearedAxisByTheRatio)
{
    struct Case {
        BOOL bVertical;
        CPoint corner;  // the far corner (60, 60) halved towards (20, 20) on one axis
    };
    // The ratio 1/2 about (20, 20) takes 60 to 20 + 40 / 2 = 40. With bVertical TRUE this happens
    // to y, with FALSE to x.
    for (const Case& c : {Case{TRUE, CPoint(60, 40)}, Case{FALSE, CPoint(40, 60)}}) {
        SCOPED_TRACE(c.bVertical);
        TaggedShape* a = Add("a", CRect(20, 20, 60, 60));
        Track({a});
        FOPSimpleCompositePolygon none;
        // TrackShear takes the flag by address, so it gets a variable of its own instead of the
        // const case.
        BOOL bVertical = c.bVertical;
        // A tiny angle leaves the points where the scaling put them.
        actors.TrackShear(&dc, CPoint(20, 20), none, Quad(20, 20, 60, 60), TRUE, FOFraction(1, 2), 1, &bVertical);
        ASSERT_EQ(1, actors.GetEditPolygons().GetCount());
        // A hundredth of a degree over 40 pixels shifts a point by about 0.007, which rounds away.
        EXPECT_EQ(c.corner, CPoint(actors.GetEditPolygons().GetObject(0)->GetPoint(2)));
        actors.EndShearFeedback(&dc);
        actors.Reset();
        page.RemoveShape(a);
    }
}

// The canvas ends the feedback in progress before every step and once more on release: an end
// right after an end leaves the page as it was, whatever the feedback.
TEST_F(ActorFeedback, EndAfterEndDrawsNothing)
{
    TaggedShape* a = Add("a", CRect(20, 20, 60, 60));
    // Type 100 draws a plain outline. The "frame" case depends on it, as a type that draws none
    // would leave the image unchanged.
    a->SetShapeType(100);
    FOPSimpleCompositePolygon outlines;
    outlines.Insert(Quad(30, 30, 50, 50));
    BOOL bVertical = TRUE;
    int nHandle = 0;
    struct Case {
        const char* name;
        std::function<void()> track;
        std::function<void()> end;
    };
    // An entry pairs a tracking call with the End for that kind of feedback; a wrong pairing could
    // erase a different figure. The arguments must alter the picture, since the loop demands a
    // changed image after the first call.
    const Case cases[] = {
        {"move", [&] { actors.TrackMove(&dc, 7, 5, CPoint()); }, [&] { actors.EndMoveFeedback(&dc); }},
        {"move simple", [&] { actors.TrackMoveSimple(&dc, 7, 5, CPoint()); },
         [&] { actors.EndMoveSimpleFeedback(&dc); }},
        {"scale", [&] { actors.TrackScale(&dc, 20, 20, CPoint(), 1.5, 0.5, FALSE); },
         [&] { actors.EndScaleFeedback(&dc); }},
        {"rotate", [&] { actors.TrackRotateAbout(&dc, 40, 40, 300, nullptr); },
         [&] { actors.EndRotateFeedback(&dc); }},
        {"rotate by points", [&] { actors.TrackRotateByPoints(&dc, CPoint(90, 40), CPoint(40, 90)); },
         [&] { actors.EndRotateByPointsFeedback(&dc); }},
        {"shear",
         [&] { actors.TrackShear(&dc, CPoint(20, 60), outlines, Quad(20, 20, 60, 60), FALSE, FOFraction(1, 1), 3000, &bVertical); },
         [&] { actors.EndShearFeedback(&dc); }},
        {"frame", [&] { actors.TrackRectHandles(&dc, 80, 70, &nHandle, 0, 0); },
         [&] { actors.EndRectHandleFeedback(&dc); }},
        {"vertex", [&] { actors.DragVertex(&dc, 0, 1, CPoint(80, 10), 0); }, [&] { actors.EndHandleFeedback(&dc); }},
        {"frame handle", [&] { actors.DragFrameHandle(&dc, CPoint(70, 70), 25); },
         [&] { actors.EndFrameHandleFeedback(&dc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Track({a});
        const QImage before = Snapshot();
        c.track();
        EXPECT_FALSE(Snapshot() == before);
        c.end();
        EXPECT_TRUE(Snapshot() == before);
        // An End that drew again here would put the erased figure back on the page, so it has to
        // know that nothing is showing.
        c.end();
        EXPECT_TRUE(Snapshot() == before);
    }
}

// A resized frame starts from the shape's bounds moved back by the offset.
TEST_F(ActorFeedback, FrameHandlesStartFromTheBoundsMovedBack)
{
    TaggedShape* a = Add("a", CRect(10, 10, 90, 90));
    a->SetShapeType(100);
    Track({a});
    int nHandle = 0;  // the far corner follows the point
    // The offset (10, 5) is taken from the top left corner (10, 10), giving (0, 5), while the
    // opposite corner goes to the point (90, 90).
    actors.TrackRectHandles(&dc, 90, 90, &nHandle, 10, 5);
    EXPECT_TRUE(IsBlack(0, 50));    // left edge 10 back
    EXPECT_TRUE(IsBlack(50, 5));    // top edge 5 back
    EXPECT_FALSE(IsBlack(10, 50));  // not from the bounds themselves
    EXPECT_TRUE(IsBlack(90, 50));   // the far corner at the point
    actors.EndRectHandleFeedback(&dc);
}

TEST_F(ActorFeedback, GridCellsAreCubicEdges)
{
    FOPSimpleCompositePolygon grid;
    // The rectangle includes its far edges: 0 to 59 is 60 wide and 0 to 29 is 30 high. Two columns
    // and one row make cells of 30 by 30.
    CFOShapeActorManager::BuildGridCells(grid, FOPRect(0, 0, 59, 29), 2, 1);
    // Two row lines of two cells, then three column lines of one cell.
    ASSERT_EQ(7, grid.GetCount());
    // Object 1 is the second cell on the top line, from x = 30 to 60. Its control points sit at
    // the thirds, 40 and 50, so the curve starts out as a straight edge.
    const FOPSimplePolygon& top = *grid.GetObject(1);
    ASSERT_EQ(4, top.GetPointCount());
    EXPECT_EQ(30, top.GetPoint(0).x);
    EXPECT_EQ(40, top.GetPoint(1).x);
    EXPECT_EQ(50, top.GetPoint(2).x);
    EXPECT_EQ(60, top.GetPoint(3).x);
    EXPECT_TRUE(top.IsControlPoint(1) && top.IsControlPoint(2));
    const FOPSimplePolygon& last = *grid.GetObject(6);
    // The last polygon is the rightmost column line, at x = 60 and ending at y = 30.
    EXPECT_EQ(60, last.GetPoint(0).x);
    EXPECT_EQ(30, last.GetPoint(3).y);
}

TEST_F(ActorFeedback, BendFrameAndBendDrawnTwiceRestoreTheImage)
{
    TaggedShape* a = Add("a", CRect(20, 20, 80, 60));
    Track({a});
    FOPSimpleCompositePolygon outlines;
    outlines.Insert(Quad(30, 30, 70, 50));
    const QImage before = Snapshot();
    // The frame mapped onto a slanted quadrilateral.
    const FOPSimplePolygon target = Quad(30, 20, 90, 60);
    // Source and target are both 60 by 40, the target 10 further right, so the frame's corners
    // move 10 across.
    actors.TrackBendFrame(&dc, outlines, target, CRect(20, 20, 80, 60));
    EXPECT_EQ(1, actors.GetDrawnCount());
    EXPECT_FALSE(Snapshot() == before);
    actors.DrawBendFrameFeedback(&dc);
    EXPECT_TRUE(Snapshot() == before);

    // A pass erases its own figure, so the one snapshot stays valid for all three modes. The mode
    // is printed on failure.
    for (int nMode = 0; nMode < 3; ++nMode) {
        actors.TrackBend(&dc, nMode, CPoint(50, 80), FALSE, FALSE, FOFraction(1, 1), 20, 60, outlines,
                         Quad(20, 20, 80, 60), CRect(20, 20, 80, 60));
        EXPECT_FALSE(Snapshot() == before) << nMode;
        actors.DrawBendFeedback(&dc);
        EXPECT_TRUE(Snapshot() == before) << nMode;
    }
}

// A distortion or bend drag erases by drawing its figure again, with no end: every move still
// holds each tracked shape once, and the last figure drawn again leaves the page as it was.
TEST_F(ActorFeedback, DistortAndBendDragsHoldEachShapeOnce)
{
    TaggedShape* a = Add("a", CRect(20, 20, 50, 60));
    TaggedShape* b = Add("b", CRect(50, 20, 80, 60));
    Track({a, b});
    FOPSimpleCompositePolygon outlines;
    outlines.Insert(Quad(30, 30, 70, 50));
    const QImage before = Snapshot();
    // The parameter alters the figure from move to move, so an erase has to repeat the figure
    // drawn last and not the one to come.
    const struct {
        const char* name;
        std::function<void(int)> track;
        std::function<void()> erase;
    } drags[] = {
        {"distort",
         [&](int i) { actors.TrackBendFrame(&dc, outlines, Quad(30 + i, 20, 90, 60), CRect(20, 20, 80, 60)); },
         [&] { actors.DrawBendFrameFeedback(&dc); }},
        {"bend",
         [&](int i) {
             actors.TrackBend(&dc, 0, CPoint(50, 80), FALSE, FALSE, FOFraction(1, 1), 20 + i, 20 + i, outlines,
                              Quad(20, 20, 80, 60), CRect(20, 20, 80, 60));
         },
         [&] { actors.DrawBendFeedback(&dc); }},
    };
    for (const auto& d : drags) {
        d.track(0);
        for (int i = 1; i < 4; ++i) {
            // Erasing comes before tracking: the next track call replaces the figure, and the old
            // one could then no longer be drawn over itself.
            d.erase();
            d.track(i);
            // Two shapes must stay two. If a move added them again to those already held, the
            // first check would find 4.
            EXPECT_EQ(2, actors.GetDrawnCount()) << d.name << " move " << i;
        }
        d.erase();
        EXPECT_TRUE(Snapshot() == before) << d.name;
    }
}

// Records the kit-wide simplified-composite flag whenever its ghost is drawn.
class FlagProbe : public TaggedShape {
public:
    FlagProbe() : TaggedShape("f", CRect(10, 10, 30, 30)) {}
    void DrawTrackerAlias(CDC* pDC) override
    {
        // Read before the base class draws, so the entry shows the flag as it stands for this very
        // draw.
        seen.push_back(FOGetSimplifiedCompositeFlag());
        TaggedShape::DrawTrackerAlias(pDC);
    }
    std::vector<BOOL> seen;
};

TEST_F(ActorFeedback, FrameHandleFeedbackSimplifiesCompositesOnlyInFreeTransformMode)
{
    auto* pProbe = new FlagProbe;
    page.AddShape(pProbe);
    Track({pProbe});
    actors.DragFrameHandle(&dc, CPoint(5, 5), 25);
    // Changing the mode between drag and end has the same ghost drawn once under each: the drag
    // records FALSE, the erasing draw TRUE.
    FOSetFreeTransformMode(3);
    actors.EndFrameHandleFeedback(&dc);
    // The mode is shared by the whole kit and has to be put back, or later tests would run with
    // it.
    FOSetFreeTransformMode(0);
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE}), pProbe->seen);
    // The flag was raised for the erasing draw and must be down again afterwards.
    EXPECT_FALSE(FOGetSimplifiedCompositeFlag());
}

TEST_F(ActorFeedback, ActorStoresItsShapeAndReadsItBack)
{
    auto* pShape = new PortedShape(CRect(5, 6, 25, 36));
    pShape->UpdateBounds();
    CFOShapeActor actor;
    actor.SetShape(pShape);
    CFOShapeActor empty;
    CMemFile file;
    {
        // A storing CArchive buffers what it writes. Leaving the block destroys it and flushes the
        // rest into the file, which has to happen before the rewind.
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&actor);
        // An actor without a shape is stored too. Objects are read back in the order they were
        // written, so this one comes second.
        ar.WriteObject(&empty);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> pRead(ar.ReadObject(RUNTIME_CLASS(CFOShapeActor)));
    std::unique_ptr<CObject> pReadEmpty(ar.ReadObject(RUNTIME_CLASS(CFOShapeActor)));
    auto* pActor = dynamic_cast<CFOShapeActor*>(pRead.get());
    ASSERT_NE(nullptr, pActor);
    ASSERT_NE(nullptr, pActor->GetShape());
    // Loading makes a new shape with the same bounds, and the reference count of 1 checked below
    // shows that it has a single holder.
    EXPECT_NE(pShape, pActor->GetShape());
    EXPECT_EQ(Bounds(5, 6, 25, 36), BoundsOf(pActor->GetShape()));
    EXPECT_EQ(1, pActor->GetShape()->GetRefCount());
    auto* pEmpty = dynamic_cast<CFOShapeActor*>(pReadEmpty.get());
    ASSERT_NE(nullptr, pEmpty);
    EXPECT_EQ(nullptr, pEmpty->GetShape());
}

TEST_F(ActorFeedback, TruncatedActorRecordThrows)
{
    auto* pShape = new PortedShape(CRect(5, 6, 25, 36));
    CFOShapeActor actor;
    actor.SetShape(pShape);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&actor);
    }
    const ULONGLONG nLength = file.GetLength();
    // With half of the record cut off, the load runs out of bytes partway through.
    file.SetLength(nLength / 2);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // The unique_ptr takes the object if the read succeeds after all, so a failing test does not
    // leak it.
    EXPECT_THROW(std::unique_ptr<CObject>(ar.ReadObject(RUNTIME_CLASS(CFOShapeActor))), CArchiveException);
}

}  // namespace

namespace {

// The kit's port switches for one test, put back after it.
struct PortSwitches {
    PortSwitches() : saved(FOGetPortKitOptions()) {}
    // FOGetPortKitOptions returns a reference to the shared switches, so this assignment restores
    // them, even when a failed ASSERT leaves the test early.
    ~PortSwitches() { FOGetPortKitOptions() = saved; }
    FOPortKitOptions saved;
};

}  // namespace

// With the tracking option (as the programs set it) the dragged copy of a shape is drawn
// without its port marks, and the tracker puts the kit's switch back after drawing; without
// the option the marks are drawn with the copy.
TEST_F(ActorFeedback, TrackingOptionDrawsDraggedCopiesWithoutTheirPorts)
{
    FORegisterPortShapes();
    PortSwitches switches;
    FOPortKitOptions& options = FOGetPortKitOptions();
    options.bShowPorts = TRUE;
    // A rectangle made while ports are allowed gets its default port in the middle.
    auto ghostOf = [&](BOOL bPorts, BOOL bOption) {
        // The order counts: bAllowPorts has to be set before Create, which makes the default port,
        // and bTrackWithoutPorts before the copy is drawn. A new image for this call keeps the
        // pictures comparable.
        options.bAllowPorts = bPorts;
        auto* pShape = new CFORectShape;
        pShape->Create(CRect(20, 20, 90, 70));
        page.AddShape(pShape);
        options.bTrackWithoutPorts = bOption;
        CImageDC image(120, 100);
        CFOCompList list;
        list.AddTail(pShape);
        CFOShapeActorManager tracker;
        tracker.SetShapes(&list, page.GetShapeCount());
        tracker.InitTracking();
        // A mirror on the shape's middle line: the copy lies where the shape does.
        tracker.TrackMirror(&image, CPoint(55, 0), CPoint(55, 100));
        EXPECT_EQ(tracker.GetDrawnCount(), 1);
        EXPECT_FALSE(options.bTrackerDrawing) << "the switch is put back";
        // Taken off so that the next call finds the page as this one did; the picture is in the
        // image, not on the page.
        page.RemoveShape(pShape);
        return image.GetImage()->copy();
    };
    // Made without a port, this picture is the reference for the other two.
    const QImage plain = ghostOf(FALSE, FALSE);
    const QImage marked = ghostOf(TRUE, FALSE);
    EXPECT_FALSE(marked == plain) << "the port's mark is drawn";
    // The rectangle's middle is ((20 + 90) / 2, (20 + 70) / 2) = (55, 45), where the port sits;
    // this pixel is 3 left of it and 3 up.
    EXPECT_NE(marked.pixel(52, 42), plain.pixel(52, 42)) << "a corner of the port's cross";
    // The shape does have its port here, yet with the option set the picture equals the one made
    // without any.
    EXPECT_TRUE(ghostOf(TRUE, TRUE) == plain);
}
