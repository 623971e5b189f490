#include "coll.h"
#include "dc.h"
#include "drawshape_fakes.h"
#include "property/fopropids.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using ShapeTrack = DrawShapeTest;

std::unique_ptr<CFODrawShape> NewTrackBox(const CRect& rc)
{
    return std::unique_ptr<CFODrawShape>(NewRectShape(rc));
}

CRect TrackRect(CFODrawShape* pShape)
{
    CRect rc;
    pShape->GetTrackBoundRect(rc);
    return rc;
}

// Frame resizing of an unturned 100 x 50 shape by the offset (10, 20), per handle; the shape at
// the origin and away from it (the steps take the frame's own sides, not zero).
TEST_F(ShapeTrack, FrameResizeByEachHandleWithAndWithoutAspectRatio)
{
    const struct {
        int nHandle;
        CRect rcFree;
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

                pShape->ApplyFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(10, 20), c.nHandle);
                CRect rcPoints;
                pShape->GetCurrentPointsRect(rcPoints);
                EXPECT_EQ(rcPoints, rcExpected);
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

TEST_F(ShapeTrack, AspectResizeWithAnOddChangeLosesTheHalves)
{
    // Y = 50 * 10 / 100 = 5: each side moves by 5 / 2 = 2, so the height grows by 4.
    auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
    pShape->SetPropBool(P_ID_ASPECTRATIO, TRUE);
    CRect rcBase;
    pShape->GetBasePointsRect(rcBase);
    pShape->TrackFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(10, 0), 24);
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
        pShape->ApplyFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(10, 20), 25);
        EXPECT_EQ(pShape->GetPoint(2), nCase == 2 ? CPoint(1, 50) : CPoint(100, 50));
        pShape->TrackFrameResize(rcBase, *pShape->GetOrCreateMatrix(), CPoint(10, 20), 25);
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
    EXPECT_FALSE(pShape->TrackVertex(-1, 5, 5));
    EXPECT_FALSE(pShape->TrackVertex(4, 5, 5));
    EXPECT_EQ(TrackRect(pShape.get()), CRect(0, 0, 100, 50));
    EXPECT_TRUE(pShape->TrackVertex(2, 5, 7));
    EXPECT_EQ(CPoint(pShape->GetTrackPointArray()[2]), CPoint(105, 57));
    EXPECT_EQ(pShape->GetPoint(2), CPoint(100, 50));
}

TEST_F(ShapeTrack, RectangleHandleKeepsTheNamedCorner)
{
    auto pShape = NewTrackBox(CRect(0, 0, 100, 50));
    pShape->TrackRectHandle(CRect(0, 0, 100, 50), 0, CPoint(200, 150), 0, 0);
    const POINT* p = pShape->GetTrackPointArray();
    EXPECT_EQ(CPoint(p[0]), CPoint(0, 0));
    EXPECT_EQ(CPoint(p[1]), CPoint(0, 150));
    EXPECT_EQ(CPoint(p[2]), CPoint(200, 150));
    EXPECT_EQ(CPoint(p[3]), CPoint(200, 0));
    pShape->TrackRectHandle(CRect(1, 2, 3, 4), 9, CPoint(200, 150), 0, 0);
    EXPECT_EQ(TrackRect(pShape.get()), CRect(1, 2, 3, 4));
}

TEST_F(ShapeTrack, FocusFrameIsADarkBandWithLightGapsAndDots)
{
    auto pShape = NewTrackBox(CRect(0, 0, 10, 10));
    CImageDC dc(100, 100);
    dc.FillSolidRect(0, 0, 100, 100, RGB(200, 200, 200));
    pShape->DrawFocusFrame(&dc, CRect(20, 20, 60, 60));
    const COLORREF dark = RGB(0, 0, 128), light = RGB(255, 255, 255), none = RGB(200, 200, 200);
    // The outer frame is (14, 14, 66, 66): corner squares dark, side bands light between them
    // and the middle squares, dots on the light bands.
    EXPECT_EQ(dc.GetPixel(14, 14), dark);
    EXPECT_EQ(dc.GetPixel(19, 19), dark);
    EXPECT_EQ(dc.GetPixel(40, 16), dark);
    EXPECT_EQ(dc.GetPixel(23, 15), light);
    EXPECT_EQ(dc.GetPixel(20, 16), dark);
    EXPECT_EQ(dc.GetPixel(15, 25), light);
    EXPECT_EQ(dc.GetPixel(13, 13), none);
    EXPECT_EQ(dc.GetPixel(20, 20), none);
}

}  // namespace
