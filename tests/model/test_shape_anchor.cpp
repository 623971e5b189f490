#include "coll.h"
#include "drawshape_fakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ShapeAnchor = DrawShapeTest;

// A polyline whose first anchor lives on its first segment and whose text anchor lives on the
// line through its second segment, as shape classes with adjustable features do.
class RailShape : public CFODrawShape {
public:
    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override
    {
        Segment(arTargets, 0, pbTrack && *pbTrack);
        *pnLineMode = m_nFirstLineMode;
    }
    void GetTextAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override
    {
        Segment(arTargets, 1, pbTrack && *pbTrack);
        *pnLineMode = 1;
    }
    int m_nFirstLineMode = 0;

private:
    void Segment(FOPPointList& arTargets, int nFirst, bool bTrack)
    {
        arTargets.RemoveAll();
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
    p->ResetTrackPoints();
    return p;
}

TEST_F(ShapeAnchor, AnchorsKeepTheirFractionOfTheirSegmentWhenAPointMoves)
{
    auto pShape = NewRail();
    pShape->SetAnchorPoint(CPoint(30, 0));
    pShape->SetTextAnchorPoint(CPoint(100, 40));
    EXPECT_EQ(pShape->MoveVertex(1, 0, 50), 1);
    EXPECT_EQ(pShape->GetPoint(1), CPoint(100, 50));
    // 30 % of (0, 0)-(100, 50) and 40 % of (100, 50)-(100, 100).
    EXPECT_EQ(pShape->GetAnchorPoint(), CPoint(30, 15));
    EXPECT_EQ(pShape->GetTextAnchorPoint(), CPoint(100, 70));
    EXPECT_EQ(pShape->MoveVertex(2, 10, 0), 1);
    EXPECT_EQ(pShape->GetAnchorPoint(), CPoint(30, 15));
    EXPECT_EQ(pShape->GetTextAnchorPoint(), CPoint(104, 70));
}

TEST_F(ShapeAnchor, AnchorBeyondTheSegmentStartIsMeasuredFromItsEnd)
{
    auto pShape = NewRail();
    // On the line through (100, 0)-(100, 100), 50 above its start.
    pShape->SetTextAnchorPoint(CPoint(100, -50));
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
    pShape->ApplyMatrixToPoints();
    pShape->SetAnchorPoint(CPoint(40, 0));
    EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorFirst, 1), CPoint(30, 0));
    pShape->MoveVertex(1, 0, 50);
    EXPECT_EQ(pShape->GetPoint(1), CPoint(110, 50));
    EXPECT_EQ(pShape->GetAnchorPoint(), CPoint(40, 15));
    EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorFirst, 1), CPoint(30, 15));
}

TEST_F(ShapeAnchor, PlainShapesAndBadIndicesLeaveTheAnchors)
{
    std::unique_ptr<CFODrawShape> pPlain(NewRectShape(CRect(0, 0, 100, 50)));
    pPlain->SetAnchorPoint(CPoint(30, 0));
    pPlain->SetExtAnchorPoint(CPoint(7, 8));
    EXPECT_EQ(pPlain->MoveVertex(1, 0, 50), 1);
    EXPECT_EQ(pPlain->GetAnchor(CFODrawShape::kAnchorFirst, 1), CPoint(30, 0));
    EXPECT_EQ(pPlain->GetExtAnchorPoint(), CPoint(7, 8));

    auto pShape = NewRail();
    pShape->SetAnchorPoint(CPoint(30, 0));
    for (int nIndex : {-1, 3}) {
        SCOPED_TRACE(nIndex);
        EXPECT_EQ(pShape->MoveVertex(nIndex, 5, 5), 0);
        EXPECT_EQ(pShape->GetPoint(1), CPoint(100, 0));
        EXPECT_EQ(pShape->GetAnchorPoint(), CPoint(30, 0));
    }
}

TEST_F(ShapeAnchor, DraggedAnchorsStayOnTheirTargets)
{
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
        pShape->SetAnchorPoint(c.ptStart);
        pShape->ResetTrackPoints();
        EXPECT_EQ(pShape->TrackAnchor(c.offset.cx, c.offset.cy), 1);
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
        default:
            pShape->SetCenterAnchorPoint(c.ptStart);
            nResult = pShape->MoveCenterAnchor(c.offset.cx, c.offset.cy);
            EXPECT_EQ(pShape->GetCenterAnchorPoint(), c.ptCurrent);
            break;
        }
        EXPECT_EQ(nResult, 1);
        EXPECT_EQ(pShape->GetAnchor(c.family, 0), c.ptCurrent);
        EXPECT_EQ(pShape->GetAnchor(c.family, 1), c.ptBase);
    }
}

// A rotation centre moved off the middle stays where it was put when the bounds are made again.
TEST_F(ShapeAnchor, AMovedRotationCentreStandsThroughABoundsUpdate)
{
    auto pShape = NewRail();
    pShape->SetFrameHandles(TRUE);  // a shape that turns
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
        pShape->SetAnchor(CFODrawShape::kAnchorCenter, 0, CPoint(50, 50));
        pShape->UpdateCenterAnchor(CRect(0, 0, 100, 100), CRect(0, 0, 100, 100));
        EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorCenter, 0), CPoint(50, 50));
        pShape->UpdateCenterAnchor(CRect(0, 0, 100, 100), CRect(0, 0, 200, 100));
        EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorCenter, 0), bFrame ? CPoint(100, 50) : CPoint(50, 50));
    }
}

TEST_F(ShapeAnchor, TrackedVertexCarriesTheTrackedAnchors)
{
    auto pShape = NewRail();
    pShape->SetAnchorPoint(CPoint(30, 0));
    pShape->ResetTrackPoints();
    EXPECT_TRUE(pShape->TrackVertex(1, 0, 50));
    EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorFirst, 2), CPoint(30, 15));
    // The shape itself has not moved.
    EXPECT_EQ(pShape->GetPoint(1), CPoint(100, 0));
    EXPECT_EQ(pShape->GetAnchorPoint(), CPoint(30, 0));
    EXPECT_FALSE(pShape->TrackVertex(3, 0, 50));
}

}  // namespace
