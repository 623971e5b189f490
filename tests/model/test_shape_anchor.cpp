/*
 * Checks how a shape's anchors move when a vertex moves, when the shape is transformed or resized,
 * and when an anchor is dragged. Two local shapes answer the target queries with known lines, so
 * each expected position can be worked out by hand. The last argument of GetAnchor picks the copy
 * that is read: 0 the current position on the page, 1 the base position before the matrix, 2 the
 * position being tracked during a drag. Track calls write copy 2 and leave the shape alone, while
 * Move calls change copies 0 and 1. Tests that track call ResetTrackPoints first, so that the
 * tracked points exist and match the shape.
 */
#include "coll.h"
#include "drawshape_fakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using ShapeAnchor = DrawShapeTest;

// A polyline whose first anchor lives on its first segment and whose text anchor lives on the
// line through its second segment, as shape classes with adjustable features do.
class RailShape : public CFODrawShape {
public:
    // The targets are the two ends of the first segment. A null pbTrack counts as false and gives
    // the current points. Line mode 0 holds an anchor between the two points, and mode 1 lets it
    // run along the endless line through them.
    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override
    {
        Segment(arTargets, 0, pbTrack && *pbTrack);
        *pnLineMode = m_nFirstLineMode;
    }
    // Mode 1 is fixed here, so the text anchor may lie beyond either end of the second segment.
    void GetTextAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override
    {
        Segment(arTargets, 1, pbTrack && *pbTrack);
        *pnLineMode = 1;
    }
    // A test sets this before it moves anything, to try the same segment bounded (0) and unbounded
    // (1).
    int m_nFirstLineMode = 0;

private:
    // Reads points nFirst and nFirst + 1, so the shape needs at least nFirst + 2 points: three for
    // the text anchor's segment.
    void Segment(FOPPointList& arTargets, int nFirst, bool bTrack)
    {
        // The list belongs to the caller and may already hold points. The targets must be these
        // two alone.
        arTargets.RemoveAll();
        // During a drag the targets have to come from the tracked points. With the current ones, a
        // tracked anchor would stay on the segment's old place.
        const POINT* p = bTrack ? GetTrackPointArray() : GetPointArray();
        arTargets.Add(CPoint(p[nFirst]));
        arTargets.Add(CPoint(p[nFirst + 1]));
    }
};

// Points (0, 0), (100, 0), (100, 100).
std::unique_ptr<RailShape> NewRail()
{
    auto p = std::make_unique<RailShape>();
    FOPPointList points;
    points.Add(CPoint(0, 0));
    points.Add(CPoint(100, 0));
    points.Add(CPoint(100, 100));
    p->CreateFromPoints(points);
    // Gives the tracked points the same three positions. Segment reads that array as soon as a
    // query comes with the track flag set.
    p->ResetTrackPoints();
    return p;
}

TEST_F(ShapeAnchor, AnchorsKeepTheirFractionOfTheirSegmentWhenAPointMoves)
{
    // (30, 0) lies 30 % along the first segment and (100, 40) lies 40 % along the second. Vertex 1
    // belongs to both segments, so moving it must carry both anchors.
    auto pShape = NewRail();
    pShape->SetAnchorPoint(CPoint(30, 0));
    pShape->SetTextAnchorPoint(CPoint(100, 40));
    EXPECT_EQ(pShape->MoveVertex(1, 0, 50), 1);
    EXPECT_EQ(pShape->GetPoint(1), CPoint(100, 50));
    // 30 % of (0, 0)-(100, 50) and 40 % of (100, 50)-(100, 100).
    EXPECT_EQ(pShape->GetAnchorPoint(), CPoint(30, 15));
    EXPECT_EQ(pShape->GetTextAnchorPoint(), CPoint(100, 70));
    // Vertex 2 goes to (110, 100) and ends the second segment alone. The first anchor therefore
    // stays, and the text anchor goes to 100 + 0.4 * 10 = 104 across while its height of 70 is
    // unchanged.
    EXPECT_EQ(pShape->MoveVertex(2, 10, 0), 1);
    EXPECT_EQ(pShape->GetAnchorPoint(), CPoint(30, 15));
    EXPECT_EQ(pShape->GetTextAnchorPoint(), CPoint(104, 70));
}

TEST_F(ShapeAnchor, AnchorBeyondTheSegmentStartIsMeasuredFromItsEnd)
{
    auto pShape = NewRail();
    // On the line through (100, 0)-(100, 100), 50 above its start.
    pShape->SetTextAnchorPoint(CPoint(100, -50));
    // The end goes from (100, 100) to (100, 200), which doubles the length to 200. A bare distance
    // from the start would lose the side the anchor is on: half a length forward gives (100, 100)
    // instead of (100, -100).
    EXPECT_EQ(pShape->MoveVertex(2, 0, 100), 1);
    // 1.5 lengths from the end, back through the start: 200 - 1.5 * 200.
    EXPECT_EQ(pShape->GetTextAnchorPoint(), CPoint(100, -100));
}

TEST_F(ShapeAnchor, AnchorsFollowWithATransform)
{
    auto pShape = NewRail();
    CFOMatrix shift;
    shift.Translate(10, 0);
    pShape->SetMatrix(new CFOMatrix(shift));
    // Takes the points through the matrix, so the first segment now runs from (10, 0) to (110, 0).
    // The anchor set next at (40, 0) is 30 % along it.
    pShape->ApplyMatrixToPoints();
    pShape->SetAnchorPoint(CPoint(40, 0));
    // The base position is the current one taken back through the matrix: 40 - 10 = 30.
    EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorFirst, 1), CPoint(30, 0));
    // The segment becomes (10, 0)-(110, 50). 30 % of it is (40, 15) on the page and (30, 15)
    // before the shift, so both copies have to be renewed.
    pShape->MoveVertex(1, 0, 50);
    EXPECT_EQ(pShape->GetPoint(1), CPoint(110, 50));
    EXPECT_EQ(pShape->GetAnchorPoint(), CPoint(40, 15));
    EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorFirst, 1), CPoint(30, 15));
}

TEST_F(ShapeAnchor, PlainShapesAndBadIndicesLeaveTheAnchors)
{
    // This shape names no targets for its anchors, so there is no segment to keep a fraction of.
    // The vertex move succeeds and the anchors stay where they are.
    std::unique_ptr<CFODrawShape> pPlain(NewRectShape(CRect(0, 0, 100, 50)));
    pPlain->SetAnchorPoint(CPoint(30, 0));
    pPlain->SetExtAnchorPoint(CPoint(7, 8));
    EXPECT_EQ(pPlain->MoveVertex(1, 0, 50), 1);
    EXPECT_EQ(pPlain->GetAnchor(CFODrawShape::kAnchorFirst, 1), CPoint(30, 0));
    EXPECT_EQ(pPlain->GetExtAnchorPoint(), CPoint(7, 8));

    auto pShape = NewRail();
    pShape->SetAnchorPoint(CPoint(30, 0));
    // The rail has points 0 to 2, so these are the nearest indices outside on either side. The
    // refusal is a result of 0 with neither points nor anchors changed.
    for (int nIndex : {-1, 3}) {
        SCOPED_TRACE(nIndex);
        EXPECT_EQ(pShape->MoveVertex(nIndex, 5, 5), 0);
        EXPECT_EQ(pShape->GetPoint(1), CPoint(100, 0));
        EXPECT_EQ(pShape->GetAnchorPoint(), CPoint(30, 0));
    }
}

TEST_F(ShapeAnchor, DraggedAnchorsStayOnTheirTargets)
{
    // Each row adds the offset to the start and brings the sum onto the segment (0, 0)-(100, 0).
    // In the second row (230, 40) drops to (230, 0) and is held at the end (100, 0), while mode 1
    // in the third row keeps (230, 0). In the last row (-70, -7) is held at the start. The first
    // row has no offset at all, and still (30, 5) is pulled down to (30, 0).
    const struct {
        int nLineMode;
        CPoint ptStart;
        CSize offset;
        CPoint ptResult;
    } cases[] = {
        {0, CPoint(30, 5), CSize(0, 0), CPoint(30, 0)},
        {0, CPoint(30, 0), CSize(200, 40), CPoint(100, 0)},
        {1, CPoint(30, 0), CSize(200, 40), CPoint(230, 0)},
        {0, CPoint(30, 0), CSize(-100, -7), CPoint(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.nLineMode << " offset " << c.offset.cx);
        auto pShape = NewRail();
        pShape->m_nFirstLineMode = c.nLineMode;
        // Setting an anchor does not pull it onto its target: the start (30, 5) is still read back
        // unchanged after the tracking call below.
        pShape->SetAnchorPoint(c.ptStart);
        pShape->ResetTrackPoints();
        EXPECT_EQ(pShape->TrackAnchor(c.offset.cx, c.offset.cy), 1);
        // The drag shows in the tracked copy while the anchor itself keeps its start. MoveAnchor
        // then has to reach the same point from that start, so what was shown while dragging is
        // what the shape gets.
        EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorFirst, 2), c.ptResult);
        EXPECT_EQ(pShape->GetAnchorPoint(), c.ptStart);
        EXPECT_EQ(pShape->MoveAnchor(c.offset.cx, c.offset.cy), 1);
        EXPECT_EQ(pShape->GetAnchorPoint(), c.ptResult);
    }
}

// A drag moves an anchor by an offset on the page: through the shape's transform (here a
// doubling, so the base points lie at half the page coordinates), onto its target when it has
// one and freely when it has none.
TEST_F(ShapeAnchor, MovedAnchorsGoByThePageOffsetThroughTheTransform)
{
    // The first segment is (0, 0)-(200, 0) on the page, so (60, 0) + (20, 20) = (80, 20) lands on
    // (80, 0), which is (40, 0) before the doubling. The text anchor reaches (230, 250) and is put
    // on the line x = 200 at (200, 250), past the segment's end at 200, as its mode 1 allows. The
    // other two have no target and take the whole offset.
    const struct {
        const char* name;
        CFODrawShape::AnchorFamily family;
        CPoint ptStart;
        CSize offset;
        CPoint ptCurrent;
        CPoint ptBase;
    } cases[] = {
        {"first anchor onto its segment", CFODrawShape::kAnchorFirst, {60, 0}, {20, 20}, {80, 0}, {40, 0}},
        {"text anchor onto the line of its segment", CFODrawShape::kAnchorText, {200, 100}, {30, 150}, {200, 250}, {100, 125}},
        {"second anchor without targets", CFODrawShape::kAnchorExt, {30, 10}, {6, 4}, {36, 14}, {18, 7}},
        {"rotation centre", CFODrawShape::kAnchorCenter, {60, 40}, {6, -4}, {66, 36}, {33, 18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pShape = NewRail();
        CFOMatrix doubling;
        doubling.Scale(2, 2);
        pShape->SetMatrix(new CFOMatrix(doubling));
        pShape->ApplyMatrixToPoints();
        // The rows rest on targets at doubled coordinates. Should the matrix not have reached the
        // points, the test stops here instead of failing in confusing ways below.
        ASSERT_EQ(pShape->GetPoint(2), CPoint(200, 200));
        int nResult = 0;
        switch (c.family) {
        case CFODrawShape::kAnchorFirst:
            pShape->SetAnchorPoint(c.ptStart);
            nResult = pShape->MoveAnchor(c.offset.cx, c.offset.cy);
            EXPECT_EQ(pShape->GetAnchorPoint(), c.ptCurrent);
            break;
        case CFODrawShape::kAnchorText:
            pShape->SetTextAnchorPoint(c.ptStart);
            nResult = pShape->MoveTextAnchor(c.offset.cx, c.offset.cy);
            EXPECT_EQ(pShape->GetTextAnchorPoint(), c.ptCurrent);
            break;
        case CFODrawShape::kAnchorExt:
            pShape->SetExtAnchorPoint(c.ptStart);
            nResult = pShape->MoveExtAnchor(c.offset.cx, c.offset.cy);
            EXPECT_EQ(pShape->GetExtAnchorPoint(), c.ptCurrent);
            break;
        // The one family of the table left for this branch is kAnchorCenter.
        default:
            pShape->SetCenterAnchorPoint(c.ptStart);
            nResult = pShape->MoveCenterAnchor(c.offset.cx, c.offset.cy);
            EXPECT_EQ(pShape->GetCenterAnchorPoint(), c.ptCurrent);
            break;
        }
        EXPECT_EQ(nResult, 1);
        EXPECT_EQ(pShape->GetAnchor(c.family, 0), c.ptCurrent);
        // The offset is given in page units, so the base copy moves by half of it. An offset added
        // straight to the base point would carry the anchor twice as far on the page.
        EXPECT_EQ(pShape->GetAnchor(c.family, 1), c.ptBase);
    }
}

// A rotation centre moved off the middle stays where it was put when the bounds are made again.
TEST_F(ShapeAnchor, AMovedRotationCentreStandsThroughABoundsUpdate)
{
    auto pShape = NewRail();
    pShape->SetFrameHandles(TRUE);  // a shape that turns
    // The rail's bounds have their middle at (50, 50). This point is far from it and outside the
    // bounds, so a centre worked out afresh by UpdateBounds would show at once.
    pShape->SetCenterAnchorPoint(CPoint(150, 160));
    pShape->UpdateBounds();
    EXPECT_EQ(pShape->GetCenterAnchorPoint(), CPoint(150, 160));
}

TEST_F(ShapeAnchor, SettingAnAnchorStoresItsBasePoint)
{
    auto pShape = NewRail();
    CFOMatrix shift;
    shift.Translate(10, 0);
    pShape->SetMatrix(new CFOMatrix(shift));
    // The anchor is given in page coordinates, and the setter has to work out the base point
    // itself: (15, 5) less the shift of (10, 0) is (5, 5).
    pShape->SetFiveAnchorPoint(CPoint(15, 5));
    EXPECT_EQ(pShape->GetFiveAnchorPoint(), CPoint(15, 5));
    EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorFive, 1), CPoint(5, 5));
}

TEST_F(ShapeAnchor, RotationCentreFollowsAResizeOnlyOnTurnableShapes)
{
    for (BOOL bFrame : {FALSE, TRUE}) {
        SCOPED_TRACE(bFrame);
        auto pShape = NewRail();
        pShape->SetFrameHandles(bFrame);
        // Starts in the middle of the 100 x 100 rectangle used as the old bounds below.
        pShape->SetAnchor(CFODrawShape::kAnchorCenter, 0, CPoint(50, 50));
        // Equal old and new rectangles mean no resize, so the centre must stay on both kinds of
        // shape.
        pShape->UpdateCenterAnchor(CRect(0, 0, 100, 100), CRect(0, 0, 100, 100));
        EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorCenter, 0), CPoint(50, 50));
        // The width doubles and the height stays. The middle goes from (50, 50) to (100, 50) on
        // the shape with frame handles, and the other shape keeps its centre.
        pShape->UpdateCenterAnchor(CRect(0, 0, 100, 100), CRect(0, 0, 200, 100));
        EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorCenter, 0), bFrame ? CPoint(100, 50) : CPoint(50, 50));
    }
}

TEST_F(ShapeAnchor, TrackedVertexCarriesTheTrackedAnchors)
{
    auto pShape = NewRail();
    pShape->SetAnchorPoint(CPoint(30, 0));
    pShape->ResetTrackPoints();
    // The tracked segment becomes (0, 0)-(100, 50), and the tracked anchor keeps its 30 % of it at
    // (30, 15).
    EXPECT_TRUE(pShape->TrackVertex(1, 0, 50));
    EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorFirst, 2), CPoint(30, 15));
    // The shape itself has not moved.
    EXPECT_EQ(pShape->GetPoint(1), CPoint(100, 0));
    EXPECT_EQ(pShape->GetAnchorPoint(), CPoint(30, 0));
    // A tracked vertex is held to the same index range as a moved one: 3 is one past the last
    // point.
    EXPECT_FALSE(pShape->TrackVertex(3, 0, 50));
}


// A shape whose five general anchors and text anchor each have a horizontal target of their
// own, at y = 10 * (family + 1), and which notes every moved hook.
class RowsShape : public CFODrawShape {
public:
    // Each override passes on its own family, so a drag that asks for another anchor's targets is
    // caught both by the noted family and by the row it lands on.
    void GetAnchorTargets(FOPPointList& L, int* pnMode, const int* pbTrack) override { Row(kAnchorFirst, L, pnMode, pbTrack); }
    void GetExtAnchorTargets(FOPPointList& L, int* pnMode, const int* pbTrack) override { Row(kAnchorExt, L, pnMode, pbTrack); }
    void GetThirdAnchorTargets(FOPPointList& L, int* pnMode, const int* pbTrack) override { Row(kAnchorThird, L, pnMode, pbTrack); }
    void GetFourAnchorTargets(FOPPointList& L, int* pnMode, const int* pbTrack) override { Row(kAnchorFour, L, pnMode, pbTrack); }
    void GetFiveAnchorTargets(FOPPointList& L, int* pnMode, const int* pbTrack) override { Row(kAnchorFive, L, pnMode, pbTrack); }
    void GetTextAnchorTargets(FOPPointList& L, int* pnMode, const int* pbTrack) override { Row(kAnchorText, L, pnMode, pbTrack); }
    // The hooks note the point they are given along with their family. A call to the wrong hook, a
    // second call or a wrong point can then be told apart.
    void OnAnchorMoved(const CPoint& pt) override { hooks.emplace_back(kAnchorFirst, pt); }
    void OnExtAnchorMoved(const CPoint& pt) override { hooks.emplace_back(kAnchorExt, pt); }
    void OnThirdAnchorMoved(const CPoint& pt) override { hooks.emplace_back(kAnchorThird, pt); }
    void OnFourAnchorMoved(const CPoint& pt) override { hooks.emplace_back(kAnchorFour, pt); }
    void OnFiveAnchorMoved(const CPoint& pt) override { hooks.emplace_back(kAnchorFive, pt); }
    void OnTextAnchorMoved(const CPoint& pt) override { hooks.emplace_back(kAnchorText, pt); }

    std::vector<std::pair<AnchorFamily, CPoint>> hooks;
    std::vector<std::pair<AnchorFamily, int>> asked;  // family and track flag of each target query

private:
    // Answers a target query with a bounded horizontal segment from x = 0 to 100. The row depends
    // on the family, so an anchor put on another's target ends at a different height.
    void Row(AnchorFamily f, FOPPointList& L, int* pnMode, const int* pbTrack)
    {
        // A missing flag is noted as -1, which keeps it apart from an explicit 0 for the current
        // points and 1 for the tracked ones.
        asked.emplace_back(f, pbTrack ? *pbTrack : -1);
        const int y = 10 * (static_cast<int>(f) + 1);
        L.RemoveAll();
        L.Add(CPoint(0, y));
        L.Add(CPoint(100, y));
        *pnMode = 0;
    }
};

TEST_F(ShapeAnchor, EachAnchorUsesItsOwnTargetsAndHook)
{
    using F = CFODrawShape::AnchorFamily;
    // Pointers to the public setters, getters and drag methods let one loop put the same questions
    // to all six anchors. A method wired to the wrong family fails in its own row.
    const struct {
        F family;
        void (CFODrawShape::*set)(const CPoint&);
        CPoint (CFODrawShape::*get)();
        int (CFODrawShape::*track)(int, int);
        int (CFODrawShape::*move)(int, int);
    } rows[] = {
        {F::kAnchorFirst, &CFODrawShape::SetAnchorPoint, &CFODrawShape::GetAnchorPoint, &CFODrawShape::TrackAnchor, &CFODrawShape::MoveAnchor},
        {F::kAnchorExt, &CFODrawShape::SetExtAnchorPoint, &CFODrawShape::GetExtAnchorPoint, &CFODrawShape::TrackExtAnchor, &CFODrawShape::MoveExtAnchor},
        {F::kAnchorThird, &CFODrawShape::SetThirdAnchorPoint, &CFODrawShape::GetThirdAnchorPoint, &CFODrawShape::TrackThirdAnchor, &CFODrawShape::MoveThirdAnchor},
        {F::kAnchorFour, &CFODrawShape::SetFourAnchorPoint, &CFODrawShape::GetFourAnchorPoint, &CFODrawShape::TrackFourAnchor, &CFODrawShape::MoveFourAnchor},
        {F::kAnchorFive, &CFODrawShape::SetFiveAnchorPoint, &CFODrawShape::GetFiveAnchorPoint, &CFODrawShape::TrackFiveAnchor, &CFODrawShape::MoveFiveAnchor},
        {F::kAnchorText, &CFODrawShape::SetTextAnchorPoint, &CFODrawShape::GetTextAnchorPoint, &CFODrawShape::TrackTextAnchor, &CFODrawShape::MoveTextAnchor},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.family));
        // A new shape for each row starts with no hooks noted, so the count of 1 below belongs to
        // this row's setter.
        RowsShape shape;
        FOPPointList points;
        points.Add(CPoint(0, 0));
        points.Add(CPoint(100, 100));
        shape.CreateFromPoints(points);
        shape.ResetTrackPoints();
        const int y = 10 * (static_cast<int>(r.family) + 1);
        // Kept to show that the setter leaves the tracked copy as it was.
        const CPoint ptTrackBefore = shape.GetAnchor(r.family, 2);

        (shape.*r.set)(CPoint(30, 95));
        // The setter calls its hook once, with the point as given: y = 95 is on none of the rows,
        // so nothing has been snapped yet.
        ASSERT_EQ(shape.hooks.size(), 1u);
        EXPECT_EQ(shape.hooks[0].first, r.family);
        EXPECT_EQ(shape.hooks[0].second, CPoint(30, 95));
        EXPECT_EQ(shape.GetAnchor(r.family, 2), ptTrackBefore);

        shape.asked.clear();
        // (30, 95) + (5, 0) = (35, 95) is brought onto the row at (35, y). The one query made
        // carries flag 1, since tracking goes by the tracked points.
        EXPECT_EQ((shape.*r.track)(5, 0), 1);
        EXPECT_EQ(shape.asked, (std::vector<std::pair<F, int>>{{r.family, 1}}));
        EXPECT_EQ(shape.GetAnchor(r.family, 2), CPoint(35, y));
        EXPECT_EQ((shape.*r.get)(), CPoint(30, 95));

        shape.asked.clear();
        EXPECT_EQ((shape.*r.move)(5, 0), 1);
        ASSERT_FALSE(shape.asked.empty());
        // The move has to begin with its own targets at the current points. Later queries are left
        // open, so the first entry alone is compared.
        EXPECT_EQ(shape.asked[0], (std::pair<F, int>{r.family, 0}));
        EXPECT_EQ((shape.*r.get)(), CPoint(35, y));
        // The shape has no matrix, so the base point equals the current one.
        EXPECT_EQ(shape.GetAnchor(r.family, 1), CPoint(35, y));
    }
}

}  // namespace
