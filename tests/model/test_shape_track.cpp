/*
 * Checks the preview a shape keeps while it is dragged: a second set of points and anchors that
 * the Track calls change while the shape's own points stay put. A typical test builds a rectangle,
 * takes its base rectangle, brings the track data level with ResetTrackPoints, tracks one handle
 * or offset and reads the result back through TrackRect or the track point array. Resizes are then
 * applied for real and compared with the preview. The later tests cover drawing: the DC state set
 * up for outlines and given back, the order of the drawing calls, and single pixels on an image.
 */
#include "coll.h"
#include "dc.h"
#include "drawshape_fakes.h"
#include "gdiobj.h"
#include "geometry/fomatrix.h"
#include "property/fopropids.h"
#include "support/foglobals.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using ShapeTrack = DrawShapeTest;

// The corners of this box run left top, right top, right bottom, left bottom, so GetPoint(2) is
// the right bottom corner in the tests below. The caller owns the shape through the unique_ptr.
std::unique_ptr<CFODrawShape> NewTrackBox(const CRect& rc)
{
    return std::unique_ptr<CFODrawShape>(NewRectShape(rc));
}

// Bounds of the track points, not of the shape's own points, which GetCurrentPointsRect gives. The
// two differ between tracking a resize and applying it.
CRect TrackRect(CFODrawShape* pShape)
{
    CRect rc;
    pShape->GetTrackBoundRect(rc);
    return rc;
}

// Every anchor family at a place of its own, (f, 2f), as its current and its base point.
void PlaceEveryAnchor(CFODrawShape& shape)
{
    // No two families share a point, so a family that moves wrongly or takes another's place shows
    // up. Index 0 is the current point and 1 the base point; the tracked point, index 2, is not
    // set here and follows with ResetTrackPoints.
    for (int f = 0; f < CFODrawShape::kAnchorCount; ++f)
        for (int nWhich : {0, 1})
            shape.SetAnchor(CFODrawShape::AnchorFamily(f), nWhich, CPoint(f, 2 * f));
}

// Index 2 selects the tracked copy of the anchor, beside 0 for the current and 1 for the base
// point.
CPoint TrackedAnchor(const CFODrawShape& shape, int nFamily)
{
    return shape.GetAnchor(CFODrawShape::AnchorFamily(nFamily), 2);
}

// The dragged and the fixed frame handle of a handle id on the rectangle.
void FrameHandles(const CRect& r, int nHandle, CPoint& ptDragged, CPoint& ptFixed)
{
    const CPoint c = r.CenterPoint();
    // The ids run clockwise from 21 at the left top, so odd ids are corners and even ids are side
    // middles; the fixed handle is the one straight across. Id 21 has no case of its own and
    // shares the default with unknown ids.
    switch (nHandle) {
    case 22: ptDragged = {c.x, r.top}; ptFixed = {c.x, r.bottom}; break;
    case 23: ptDragged = {r.right, r.top}; ptFixed = {r.left, r.bottom}; break;
    case 24: ptDragged = {r.right, c.y}; ptFixed = {r.left, c.y}; break;
    case 25: ptDragged = {r.right, r.bottom}; ptFixed = {r.left, r.top}; break;
    case 26: ptDragged = {c.x, r.bottom}; ptFixed = {c.x, r.top}; break;
    case 27: ptDragged = {r.left, r.bottom}; ptFixed = {r.right, r.top}; break;
    case 28: ptDragged = {r.left, c.y}; ptFixed = {r.right, c.y}; break;
    default: ptDragged = {r.left, r.top}; ptFixed = {r.right, r.bottom}; break;
    }
}

// The drawing calls of a recording, without the state changes around them.
std::vector<std::string> DrawnFigure(const CRecordingDC& dc)
{
    std::vector<std::string> calls;
    for (const CString& s : dc.GetCalls()) {
        const std::string call = s.ToUtf8();
        // rfind with start position 0 can match only at the very beginning, so this is a prefix
        // test and the arguments in the call text don't matter.
        if (call.rfind("MoveTo", 0) == 0 || call.rfind("LineTo", 0) == 0 || call.rfind("PolyBezier", 0) == 0)
            calls.push_back(call);
    }
    return calls;
}

// Frame resizing of an unturned 100 x 50 shape by the offset (10, 20), per handle; the shape at
// the origin and away from it (the steps take the frame's own sides, not zero).
TEST_F(ShapeTrack, FrameResizeByEachHandleWithAndWithoutAspectRatio)
{
    const struct {
        int nHandle;
        CRect rcFree;
        // With the ratio kept, one axis leads and the other follows from the frame's 100:50.
        // Handles 21, 24 and 28 follow x: 10 wide gives 50 * 10 / 100 = 5 high. The others follow
        // y: 20 high gives 100 * 20 / 50 = 40 wide. A corner puts the whole change on its own
        // side, so handle 23 ends at right = 100 - 40 = 60. A side middle splits it over both
        // sides, so handle 22 runs from 20 to 80.
        CRect rcAspect;
    } cases[] = {
        {21, CRect(10, 20, 100, 50), CRect(10, 5, 100, 50)},
        {22, CRect(0, 20, 100, 50), CRect(20, 20, 80, 50)},
        {23, CRect(0, 20, 110, 50), CRect(0, 20, 60, 50)},
        {24, CRect(0, 0, 110, 50), CRect(0, -2, 110, 52)},
        {25, CRect(0, 0, 110, 70), CRect(0, 0, 140, 70)},
        {26, CRect(0, 0, 100, 70), CRect(-20, 0, 120, 70)},
        {27, CRect(10, 0, 100, 70), CRect(-40, 0, 100, 70)},
        {28, CRect(10, 0, 100, 50), CRect(10, 2, 100, 48)},
        {99, CRect(10, 20, 100, 50), CRect(10, 5, 100, 50)},
    };
    for (const auto& c : cases) {
        // The second place has a left and top other than zero, so a step that mistook a width for
        // a right edge would fail there while passing at the origin.
        for (const CPoint at : {CPoint(0, 0), CPoint(30, 40)}) {
            for (BOOL bAspect : {FALSE, TRUE}) {
                SCOPED_TRACE(testing::Message() << "handle " << c.nHandle << " aspect " << bAspect << " at (" << at.x
                                                << ", " << at.y << ")");
                auto pShape = NewTrackBox(CRect(0, 0, 100, 50) + at);
                pShape->SetPropBool(P_ID_ASPECTRATIO, bAspect);
                CRect rcBase;
                pShape->GetBasePointsRect(rcBase);
                pShape->ResetTrackPoints();
                pShape->TrackFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(10, 20), c.nHandle);
                const CRect rcExpected = (bAspect ? c.rcAspect : c.rcFree) + at;
                EXPECT_EQ(TrackRect(pShape.get()), rcExpected);
                // Tracking leaves the shape as it was.
                EXPECT_EQ(pShape->GetPoint(2), CPoint(100, 50) + at);

                // Applying starts from the same base rectangle and offset as the tracking did, not
                // from the tracked result, so both have to reach the same rectangle independently.
                pShape->ApplyFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(10, 20), c.nHandle);
                CRect rcPoints;
                pShape->GetCurrentPointsRect(rcPoints);
                EXPECT_EQ(rcPoints, rcExpected);
                // The track points agree with the new shape after applying, without another
                // ResetTrackPoints.
                EXPECT_EQ(TrackRect(pShape.get()), rcExpected);
            }
        }
    }
}

// A frame as large as a file can state: the aspect steps' products pass 32 bits.
TEST_F(ShapeTrack, AspectResizeOfAVeryLargeFrameKeepsItsProportion)
{
    const struct {
        int nHandle;
        // These handles let y lead: 200000 * 40000 / 100000 = 80000, where the product of
        // 8,000,000,000 is far above the 32-bit limit of 2,147,483,647. Handle 22 takes 40000 from
        // each side; handle 23 takes all 80000 from the right, leaving 120000.
        CRect rcAspect;
    } cases[] = {
        {22, CRect(40000, 40000, 160000, 100000)}, {23, CRect(0, 40000, 120000, 100000)},
        {25, CRect(0, 0, 280000, 140000)},         {26, CRect(-40000, 0, 240000, 140000)},
        {27, CRect(-80000, 0, 200000, 140000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nHandle);
        auto pShape = NewTrackBox(CRect(0, 0, 200000, 100000));
        pShape->SetPropBool(P_ID_ASPECTRATIO, TRUE);
        CRect rcBase;
        pShape->GetBasePointsRect(rcBase);
        pShape->TrackFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(20000, 40000), c.nHandle);
        EXPECT_EQ(TrackRect(pShape.get()), c.rcAspect);
    }
}

// Tracking a resize carries the first five anchor families; the rotation centre and the text
// anchor are the caller's, and the shape itself stays until the resize is applied.
TEST_F(ShapeTrack, FrameResizeCarriesTheFiveAnchorFamilies)
{
    auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
    for (int f = 0; f < CFODrawShape::kAnchorCount; ++f)
        for (int nWhich : {0, 1})
            pShape->SetAnchor(CFODrawShape::AnchorFamily(f), nWhich, CPoint(100, 50));
    // The reset has to come after SetAnchor: the resize does not carry the last families, so their
    // tracked points are (100, 50) only because they were copied here.
    pShape->ResetTrackPoints();
    CRect rcBase;
    pShape->GetBasePointsRect(rcBase);
    pShape->TrackFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(10, 20), 25);
    for (int f = 0; f < CFODrawShape::kAnchorCount; ++f) {
        SCOPED_TRACE(f);
        // The anchors sit on the dragged right bottom corner, so a carried one moves by the full
        // offset, from (100, 50) to (110, 70). The comparison relies on the enum order: the
        // carried families come before kAnchorCenter.
        const CPoint ptMoved = f < CFODrawShape::kAnchorCenter ? CPoint(110, 70) : CPoint(100, 50);
        EXPECT_EQ(TrackedAnchor(*pShape, f), ptMoved);
        EXPECT_EQ(pShape->GetAnchor(CFODrawShape::AnchorFamily(f), 0), CPoint(100, 50));
    }
    // Applying moves the current anchors of the same families that tracking moved, and leaves the
    // others to the caller here too.
    pShape->ApplyFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(10, 20), 25);
    for (int f = 0; f < CFODrawShape::kAnchorCount; ++f) {
        SCOPED_TRACE(f);
        const CPoint ptMoved = f < CFODrawShape::kAnchorCenter ? CPoint(110, 70) : CPoint(100, 50);
        EXPECT_EQ(pShape->GetAnchor(CFODrawShape::AnchorFamily(f), 0), ptMoved);
    }
}

// However the shape is turned, the fixed handle keeps its place on the screen, a dragged corner
// follows the mouse, and the tracked frame is the one that applying gives.
TEST_F(ShapeTrack, TurnedFrameResizeKeepsTheFixedHandleForEveryHandle)
{
    // Unequal parts, so that mixing up x and y changes the result.
    const CPoint offset(7, 11);
    // Angles are in tenths of a degree: 300 is 30 degrees and 900 a quarter turn.
    for (int nAngle : {300, 450, 1350, 1800, -900, 2700}) {
        for (int nHandle = 21; nHandle <= 28; ++nHandle) {
            SCOPED_TRACE(testing::Message() << "angle " << nAngle << " handle " << nHandle);
            auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
            CFOMatrix turn;
            // Moving the centre (50, 25) to the origin, turning and moving back makes the shape
            // turn in place; the order of the three steps matters.
            turn.Translate(-50, -25);
            turn.Rotate(nAngle);
            turn.Translate(50, 25);
            // The shape gets a heap copy of its own, so turn still holds the matrix from before
            // the resize when it is passed to the calls below.
            pShape->SetMatrix(new CFOMatrix(turn));
            pShape->ApplyMatrixToPoints();
            pShape->UpdateBounds();
            CRect rcBase;
            pShape->GetBasePointsRect(rcBase);
            CPoint ptDragged, ptFixed;
            FrameHandles(rcBase, nHandle, ptDragged, ptFixed);
            // Handle places on the screen before the resize. TransformPoint changes its argument
            // in place, so it works on copies and ptDragged and ptFixed stay in base coordinates
            // for the second pass.
            POINT dragged0 = ptDragged, fixed0 = ptFixed;
            turn.TransformPoint(dragged0);
            turn.TransformPoint(fixed0);

            pShape->ResetTrackPoints();
            pShape->TrackFrameResize(rcBase, turn, offset, nHandle);
            const CRect rcTracked = TrackRect(pShape.get());
            pShape->ApplyFrameResize(rcBase, turn, offset, nHandle);
            CRect rcApplied;
            pShape->GetCurrentPointsRect(rcApplied);
            EXPECT_EQ(rcTracked, rcApplied);

            // The same base handles go through the shape's matrix after applying. That they land
            // on the new screen places means the resize lives in the matrix, not in the base
            // points.
            POINT dragged1 = ptDragged, fixed1 = ptFixed;
            pShape->GetOrCreateMatrix()->TransformPoint(dragged1);
            pShape->GetOrCreateMatrix()->TransformPoint(fixed1);
            // Points are whole numbers after each transform, so the fixed handle may be off by one
            // from rounding.
            EXPECT_LE(std::abs(fixed1.x - fixed0.x), 1);
            EXPECT_LE(std::abs(fixed1.y - fixed0.y), 1);
            // Only corners, the odd ids, can follow the mouse on both axes. A side middle moves
            // along one axis of the shape, so on a turned shape it drops part of the offset.
            if (nHandle % 2 == 1) {
                EXPECT_LE(std::abs(dragged1.x - dragged0.x - offset.x), 2);
                EXPECT_LE(std::abs(dragged1.y - dragged0.y - offset.y), 2);
            }
        }
    }
}

TEST_F(ShapeTrack, AspectResizeWithAnOddChangeLosesTheHalves)
{
    // Y = 50 * 10 / 100 = 5: each side moves by 5 / 2 = 2, so the height grows by 4.
    auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
    pShape->SetPropBool(P_ID_ASPECTRATIO, TRUE);
    CRect rcBase;
    pShape->GetBasePointsRect(rcBase);
    pShape->TrackFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(10, 0), 24);
    // The frame runs from -2 to 52, so its middle stays at 25, at the price of one unit against
    // the exact height of 55.
    EXPECT_EQ(TrackRect(pShape.get()).Height(), 54);
}

TEST_F(ShapeTrack, TurnedShapeWidensAlongItsOwnAxisAndKeepsTheFixedHandle)
{
    auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
    CFOMatrix turn;
    turn.Translate(-50, -25);
    turn.Rotate(900);
    turn.Translate(50, 25);
    pShape->SetMatrix(new CFOMatrix(turn));
    pShape->ApplyMatrixToPoints();
    pShape->UpdateBounds();
    // A quarter turn: the width runs down the screen, the left middle sits at (50, -25).
    ASSERT_EQ(pShape->GetPointArray()[0].x, 75);
    ASSERT_EQ(pShape->GetPointArray()[0].y, -25);
    CRect rcBase;
    pShape->GetBasePointsRect(rcBase);
    // The offset is in screen units and is turned back into the shape's frame. After the quarter
    // turn, 10 down the screen is 10 along the width, so handle 24 widens the box from 100 to 110:
    // the right edge goes from y = 75 to 85 and the left edge stays at -25.
    pShape->ApplyFrameResize(rcBase, turn, CPoint(0, 10), 24);
    const CPoint expected[4] = {{75, -25}, {75, 85}, {25, 85}, {25, -25}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const POINT p = pShape->GetPointArray()[i];
        EXPECT_LE(std::abs(p.x - expected[i].x), 1);
        EXPECT_LE(std::abs(p.y - expected[i].y), 1);
    }
}

TEST_F(ShapeTrack, ProtectedLockedAndThinShapesAreNotResized)
{
    // Case 0 is protected against resizing, case 1 is locked, and case 2 is only one unit wide.
    for (int nCase = 0; nCase < 3; ++nCase) {
        SCOPED_TRACE(nCase);
        auto pShape = NewTrackBox(nCase == 2 ? CRect(0, 0, 1, 50) : CRect(0, 0, 100, 50));
        if (nCase == 0)
            pShape->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
        if (nCase == 1)
            pShape->SetPropBool(P_ID_LOCK, TRUE);
        CRect rcBase;
        pShape->GetBasePointsRect(rcBase);
        const CRect rcBefore = TrackRect(pShape.get());
        // Applying is refused in all three cases, so the right bottom corner stays where it was.
        pShape->ApplyFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(10, 20), 25);
        EXPECT_EQ(pShape->GetPoint(2), nCase == 2 ? CPoint(1, 50) : CPoint(100, 50));
        pShape->TrackFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(10, 20), 25);
        // Tracking is stopped by the two properties but not by thinness: the thin box previews as
        // 1 + 10 = 11 wide and 50 + 20 = 70 high, although applying the same resize does nothing.
        if (nCase == 2)
            EXPECT_EQ(TrackRect(pShape.get()), CRect(0, 0, 11, 70));
        else
            EXPECT_EQ(TrackRect(pShape.get()), rcBefore);
    }
}

TEST_F(ShapeTrack, VertexTrackingChecksItsIndex)
{
    auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
    pShape->ResetTrackPoints();
    // Four points give the valid indexes 0 to 3. The calls just outside on both ends return FALSE
    // and leave the track points alone.
    EXPECT_FALSE(pShape->TrackVertex(-1, 5, 5));
    EXPECT_FALSE(pShape->TrackVertex(4, 5, 5));
    EXPECT_EQ(TrackRect(pShape.get()), CRect(0, 0, 100, 50));
    // The last two arguments are an offset, not a position: (100, 50) plus (5, 7) gives (105, 57).
    EXPECT_TRUE(pShape->TrackVertex(2, 5, 7));
    EXPECT_EQ(CPoint(pShape->GetTrackPointArray()[2]), CPoint(105, 57));
    EXPECT_EQ(pShape->GetPoint(2), CPoint(100, 50));
}

TEST_F(ShapeTrack, RectangleHandleKeepsTheNamedCorner)
{
    auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
    // Index 0 holds the left top corner and puts the right bottom one on the mouse. The four track
    // points are written as left top, left bottom, right bottom, right top, which is the other way
    // round from the box's own corners.
    pShape->TrackRectHandle(CRect(0, 0, 100, 50), 0, CPoint(200, 150), 0, 0);
    const POINT* p = pShape->GetTrackPointArray();
    EXPECT_EQ(CPoint(p[0]), CPoint(0, 0));
    EXPECT_EQ(CPoint(p[1]), CPoint(0, 150));
    EXPECT_EQ(CPoint(p[2]), CPoint(200, 150));
    EXPECT_EQ(CPoint(p[3]), CPoint(200, 0));
    // An index without a meaning is no error: the rectangle passed in becomes the track rectangle
    // unchanged, whatever the mouse position.
    pShape->TrackRectHandle(CRect(1, 2, 3, 4), 9, CPoint(200, 150), 0, 0);
    EXPECT_EQ(TrackRect(pShape.get()), CRect(1, 2, 3, 4));
}

// Each handle index keeps its corner or side; the hook hears the rectangle of the track points
// before and the new one.
TEST_F(ShapeTrack, RectangleHandleMovesTheSidesOppositeItsIndex)
{
    // Keeps the arguments of the last hook call so that the test can compare them after tracking.
    class RectHook : public CFODrawShape {
    public:
        void OnTrackRectChanged(const CRect& rcOld, const CRect& rcNew, int nExtra1, int nExtra2) override
        {
            m_rcOld = rcOld;
            m_rcNew = rcNew;
            m_nExtra1 = nExtra1;
            m_nExtra2 = nExtra2;
        }
        CRect m_rcOld, m_rcNew;
        int m_nExtra1 = 0, m_nExtra2 = 0;
    };
    // The index names what stays, and the mouse at (200, 150) sets the rest: 1 moves the bottom, 2
    // left and bottom, 3 the left, 4 left and top, 5 the top, 6 top and right, 7 the right.
    // Indexes 8 and -1 move nothing. The result is not normalised: for 3 the left side is 200
    // while the right stays at 100.
    const struct {
        int nIndex;
        CRect rcNew;
    } cases[] = {
        {1, CRect(0, 0, 100, 150)},   {2, CRect(200, 0, 100, 150)}, {3, CRect(200, 0, 100, 50)},
        {4, CRect(200, 150, 100, 50)}, {5, CRect(0, 150, 100, 50)},  {6, CRect(0, 150, 200, 50)},
        {7, CRect(0, 0, 200, 50)},     {8, CRect(0, 0, 100, 50)},    {-1, CRect(0, 0, 100, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nIndex);
        RectHook shape;
        FOPPointList points;
        for (const CPoint p : {CPoint(1, 2), CPoint(1, 8), CPoint(9, 8), CPoint(9, 2)})
            points.Add(p);
        shape.CreateFromPoints(points, CString());
        shape.ResetTrackPoints();
        // The passed rectangle differs from the bounds of the points, (1, 2, 9, 8), to show which
        // one the hook gets as the old one. The extras 7 and 8 reach it in this order.
        shape.TrackRectHandle(CRect(0, 0, 100, 50), c.nIndex, CPoint(200, 150), 7, 8);
        const POINT* p = shape.GetTrackPointArray();
        EXPECT_EQ(CPoint(p[0]), CPoint(c.rcNew.left, c.rcNew.top));
        EXPECT_EQ(CPoint(p[1]), CPoint(c.rcNew.left, c.rcNew.bottom));
        EXPECT_EQ(CPoint(p[2]), CPoint(c.rcNew.right, c.rcNew.bottom));
        EXPECT_EQ(CPoint(p[3]), CPoint(c.rcNew.right, c.rcNew.top));
        EXPECT_EQ(shape.m_rcOld, CRect(1, 2, 9, 8));
        EXPECT_EQ(shape.m_rcNew, c.rcNew);
        EXPECT_EQ(shape.m_nExtra1, 7);
        EXPECT_EQ(shape.m_nExtra2, 8);
    }
}

// A tracked move drops the protected axes and carries every anchor; a tracked rotation centre
// moves alone.
TEST_F(ShapeTrack, TrackedMoveHonoursTheProtectionsAndCarriesTheAnchors)
{
    const struct {
        // Zero stands for no protection at all and skips SetPropBool below.
        int nProtect;
        CPoint ptCorner;
    } cases[] = {
        {0, CPoint(110, 55)},
        {P_ID_XPOSPROTECT, CPoint(100, 55)},
        {P_ID_YPOSPROTECT, CPoint(110, 50)},
        {P_ID_MOVEPROTECT, CPoint(100, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nProtect);
        auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
        if (c.nProtect)
            ASSERT_TRUE(pShape->SetPropBool(c.nProtect, TRUE));
        PlaceEveryAnchor(*pShape);
        pShape->ResetTrackPoints();
        pShape->TrackOffset(10, 5);
        EXPECT_EQ(CPoint(pShape->GetTrackPointArray()[2]), c.ptCorner);
        // The expected shift is read off the corner, so a protected axis must hold the anchors
        // back as well: with x protected, the offset (10, 5) becomes (0, 5) for each family.
        for (int f = 0; f < CFODrawShape::kAnchorCount; ++f)
            EXPECT_EQ(TrackedAnchor(*pShape, f), CPoint(f, 2 * f) + (c.ptCorner - CPoint(100, 50))) << f;
        EXPECT_EQ(pShape->GetPoint(2), CPoint(100, 50));
    }

    // No offset: the track points are not even computed again.
    auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
    pShape->ResetTrackPoints();
    // A marker no real track point has here; it would be overwritten if the zero offset still
    // recomputed the points.
    pShape->GetTrackPointArray()[0] = POINT{-7, -7};
    pShape->TrackOffset(0, 0);
    EXPECT_EQ(CPoint(pShape->GetTrackPointArray()[0]), CPoint(-7, -7));

    PlaceEveryAnchor(*pShape);
    pShape->ResetTrackPoints();
    // The rotation centre goes from (5, 10) to (5 + 3, 10 + 4) = (8, 14); the other families keep
    // their points.
    EXPECT_TRUE(pShape->TrackCenterAnchor(3, 4));
    for (int f = 0; f < CFODrawShape::kAnchorCount; ++f)
        EXPECT_EQ(TrackedAnchor(*pShape, f), f == CFODrawShape::kAnchorCenter ? CPoint(8, 14) : CPoint(f, 2 * f))
            << f;
}

// The tracking DC draws exclusive-or outlines with no fill; ending it gives the DC back.
TEST_F(ShapeTrack, TrackingDcIsSetUpAndGivenBack)
{
    auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
    CImageDC dc(20, 20);
    // Both modes start at values other than the ones tracking sets, so that the change and the
    // later restoring can each be seen.
    dc.SetROP2(R2_COPYPEN);
    dc.SetBkMode(OPAQUE);
    CPen* pPen = dc.GetCurrentPen();
    CBrush* pBrush = dc.GetCurrentBrush();
    pShape->PrepareTrackDC(&dc);
    // With this mode, drawing the same outline a second time brings the old pixels back, which
    // lets a moving preview be erased without repainting.
    EXPECT_EQ(dc.GetROP2(), R2_NOTXORPEN);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_NE(dc.GetCurrentPen(), pPen);
    LOGBRUSH lb{};
    dc.GetCurrentBrush()->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
    pShape->EndTrackDC(&dc);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    // Pointers are compared, so the very same pen and brush objects must be selected again, not
    // equal ones.
    EXPECT_EQ(dc.GetCurrentPen(), pPen);
    EXPECT_EQ(dc.GetCurrentBrush(), pBrush);
}

// The figure of an outline: a polyline from its first point, closed by a line back; a Bezier
// curve closed only when its ends differ.
TEST_F(ShapeTrack, TrackCurveFigures)
{
    using Calls = std::vector<std::string>;
    const struct {
        BOOL bBezier;
        BOOL bClose;
        std::vector<CPoint> points;
        // The polyline starts with a LineTo to its own first point, and a single point gets no
        // closing line even with bClose set. A Bezier closes with a separate MoveTo and LineTo, as
        // PolyBezier leaves no line back.
        Calls calls;
    } cases[] = {
        {FALSE, FALSE, {{1, 1}, {10, 1}, {10, 10}}, {"MoveTo(1,1)", "LineTo(1,1)", "LineTo(10,1)", "LineTo(10,10)"}},
        {FALSE, TRUE, {{1, 1}, {10, 1}, {10, 10}},
         {"MoveTo(1,1)", "LineTo(1,1)", "LineTo(10,1)", "LineTo(10,10)", "LineTo(1,1)"}},
        {FALSE, TRUE, {{1, 1}}, {"MoveTo(1,1)", "LineTo(1,1)"}},
        {TRUE, TRUE, {{1, 1}, {10, 1}, {10, 10}, {1, 1}}, {"PolyBezier(4)"}},
        {TRUE, TRUE, {{1, 1}, {10, 1}, {10, 10}, {2, 2}}, {"PolyBezier(4)", "MoveTo(2,2)", "LineTo(1,1)"}},
        {TRUE, FALSE, {{1, 1}, {10, 1}, {10, 10}, {2, 2}}, {"PolyBezier(4)"}},
        {TRUE, TRUE, {}, {}},
    };
    auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bezier " << c.bBezier << " close " << c.bClose << " points "
                                        << c.points.size());
        FOPPointList points;
        for (const CPoint& p : c.points)
            points.Add(p);
        CRecordingDC dc(50, 50);
        // Clearing first means the comparison holds only what the drawing call itself records.
        dc.ClearCalls();
        pShape->DrawTrackCurveSingle(&dc, points, c.bBezier, c.bClose);
        EXPECT_EQ(DrawnFigure(dc), c.calls);
        dc.ClearCalls();
        pShape->DrawTrackCurve(&dc, points, c.bBezier, c.bClose);
        // The two-pen form draws the whole figure once per pen, closing line included, so the
        // expected calls are the single list twice in a row.
        Calls twice = c.calls;
        twice.insert(twice.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(DrawnFigure(dc), twice);
    }
}

// Outlines are drawn in device pixels whatever the DC maps: the two-pen form a wide magenta line
// under black dashes, the single form a thin magenta line.
TEST_F(ShapeTrack, TrackCurvePensInDevicePixels)
{
    FOInitGlobals(nullptr, 1);
    auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
    FOPPointList points;
    points.Add(CPoint(10, 20));
    points.Add(CPoint(40, 20));
    const COLORREF crMagenta = RGB(255, 0, 255), crBlack = RGB(0, 0, 0), crWhite = RGB(255, 255, 255);
    for (BOOL bTwoPens : {TRUE, FALSE}) {
        SCOPED_TRACE(bTwoPens);
        CImageDC dc(60, 60);
        // These origins would shift drawing by 5 - 3 = 2 pixels each way and put the line on row
        // 22. Finding it on row 20 below proves the mapping was set aside while drawing.
        dc.SetViewportOrg(5, 5);
        dc.SetWindowOrg(3, 3);
        if (bTwoPens)
            pShape->DrawTrackCurve(&dc, points, FALSE, FALSE);
        else
            pShape->DrawTrackCurveSingle(&dc, points, FALSE, FALSE);
        EXPECT_EQ(dc.GetViewportOrg(), CPoint(5, 5));
        EXPECT_EQ(dc.GetWindowOrg(), CPoint(3, 3));
        // GetPixel takes mapped coordinates, so the origins go back to zero to read plain device
        // pixels.
        dc.SetViewportOrg(0, 0);
        dc.SetWindowOrg(0, 0);
        // Rows 19 and 21 are reached only by the wide line. Row 20 has a black dash on top in the
        // two-pen form and the thin magenta line in the single form.
        EXPECT_EQ(dc.GetPixel(12, 19), bTwoPens ? crMagenta : crWhite);
        EXPECT_EQ(dc.GetPixel(12, 21), bTwoPens ? crMagenta : crWhite);
        EXPECT_EQ(dc.GetPixel(12, 20), bTwoPens ? crBlack : crMagenta);
        EXPECT_EQ(dc.GetPixel(12, 25), crWhite);
    }
}

TEST_F(ShapeTrack, FocusFrameIsADarkBandWithLightGapsAndDots)
{
    auto pShape = NewTrackBox(CRect(0, 0, 10, 10));
    CImageDC dc(100, 100);
    // A grey that the frame does not use, so untouched pixels can be told from both the dark and
    // the light ones.
    dc.FillSolidRect(0, 0, 100, 100, RGB(200, 200, 200));
    pShape->DrawFocusFrame(&dc, CRect(20, 20, 60, 60));
    const COLORREF dark = RGB(0, 0, 128), light = RGB(255, 255, 255), none = RGB(200, 200, 200);
    // The outer frame is (14, 14, 66, 66): corner squares dark, side bands light between them
    // and the middle squares, dots on the light bands.
    EXPECT_EQ(dc.GetPixel(14, 14), dark);
    // The corner square covers 14 to 19 on both axes, which fills the 6 pixels between the outer
    // frame and the rectangle.
    EXPECT_EQ(dc.GetPixel(19, 19), dark);
    EXPECT_EQ(dc.GetPixel(40, 16), dark);
    EXPECT_EQ(dc.GetPixel(23, 15), light);
    // The light band begins at x = 20, right after the corner square, and a dot sits there on row
    // 16.
    EXPECT_EQ(dc.GetPixel(20, 16), dark);
    EXPECT_EQ(dc.GetPixel(15, 25), light);
    EXPECT_EQ(dc.GetPixel(13, 13), none);
    // The first pixel inside the rectangle keeps its colour: the band lies wholly outside at this
    // corner.
    EXPECT_EQ(dc.GetPixel(20, 20), none);
}

}  // namespace
