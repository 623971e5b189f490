#include "coll.h"
#include "drawshape_fakes.h"
#include "page/focomplist.h"
#include "property/fopropids.h"
#include "shape/foshapetests.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

namespace {

using ShapeSelect = DrawShapeTest;

struct SelectReleaser {
    void operator()(CFODrawShape* p) const { p->Release(); }
};
using ShapeRef = std::unique_ptr<CFODrawShape, SelectReleaser>;

// A rectangle shape held by one reference of the test.
ShapeRef Box(const CRect& rc)
{
    CFODrawShape* p = NewRectShape(rc);
    p->AddRef();
    return ShapeRef(p);
}

TEST_F(ShapeSelect, RubberBandEnclosesOrTouchesByTheFlags)
{
    const struct {
        const char* what;
        CRect rcShape;
        CRect rcBand;
        bool bInside;
        bool bTouching;
    } cases[] = {
        {"equal", CRect(10, 10, 50, 50), CRect(10, 10, 50, 50), true, true},
        {"well inside", CRect(20, 20, 30, 30), CRect(0, 0, 100, 100), true, true},
        {"band drawn backwards", CRect(20, 20, 30, 30), CRect(100, 100, 0, 0), true, true},
        {"half inside", CRect(50, 50, 150, 150), CRect(0, 0, 100, 100), false, true},
        {"touching an edge", CRect(100, 10, 150, 50), CRect(0, 0, 100, 100), false, true},
        {"apart", CRect(101, 10, 150, 50), CRect(0, 0, 100, 100), false, false},
    };
    for (const auto& c : cases) {
        for (int nFlags = 0; nFlags < 4; ++nFlags) {
            const BOOL bA = nFlags & 1, bB = (nFlags >> 1) & 1;
            SCOPED_TRACE(testing::Message() << c.what << " flags " << bA << bB);
            ShapeRef pShape = Box(c.rcShape);
            CFOCompList list;
            const bool bExpected = bA == bB ? c.bInside : c.bTouching;
            EXPECT_EQ(pShape->CollectIfInRect(&list, c.rcBand, bA, bB), bExpected ? 1 : 0);
            if (bExpected) {
                EXPECT_EQ(list.GetHead(), pShape.get());
            }
        }
    }
}

TEST_F(ShapeSelect, EllipseTestsCornersOrTheRegion)
{
    const struct {
        const char* what;
        CRect rcShape;
        bool bInside;
        bool bTouching;
    } cases[] = {
        {"the band's own rectangle", CRect(0, 0, 100, 100), false, true},
        {"centred small box", CRect(40, 40, 60, 60), true, true},
        {"corner of the band only", CRect(0, 0, 10, 10), false, false},
        {"reaching in from the side", CRect(-20, 45, 5, 55), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeRef pShape = Box(c.rcShape);
        CFOCompList enclosed, touched;
        EXPECT_EQ(pShape->CollectIfInEllipse(&enclosed, CRect(0, 0, 100, 100), TRUE, TRUE), c.bInside ? 1 : 0);
        EXPECT_EQ(pShape->CollectIfInEllipse(&touched, CRect(100, 100, 0, 0), TRUE, FALSE), c.bTouching ? 1 : 0);
    }
}

TEST_F(ShapeSelect, CollectingAddsToWhatTheListHolds)
{
    ShapeRef pFirst = Box(CRect(0, 0, 10, 10));
    ShapeRef pSecond = Box(CRect(20, 0, 30, 10));
    CFOCompList list;
    EXPECT_EQ(pFirst->CollectIfInRect(&list, CRect(0, 0, 100, 100), TRUE, TRUE), 1);
    EXPECT_EQ(pSecond->CollectIfInRect(&list, CRect(0, 0, 100, 100), TRUE, TRUE), 2);
    EXPECT_EQ(pSecond->CollectIfInRect(&list, CRect(500, 500, 600, 600), TRUE, TRUE), 2);
    EXPECT_EQ(pSecond->GetRefCount(), 2);
    list.RemoveAll();
    EXPECT_EQ(pSecond->GetRefCount(), 1);
}

TEST_F(ShapeSelect, LayerTestComparesTheLayer)
{
    ShapeRef pShape = Box(CRect(0, 0, 10, 10));
    pShape->SetLayerId(3);
    CFOCompList list;
    pShape->CollectIfOnLayer(&list, 2);
    EXPECT_EQ(list.GetCount(), 0);
    pShape->CollectIfOnLayer(&list, 3);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(ShapeSelect, NearTestsByPointMarginAndVisibility)
{
    ShapeRef pShape = Box(CRect(100, 100, 200, 150));
    ShapeRef pOther = Box(CRect(0, 0, 10, 10));
    const struct {
        const char* what;
        CPoint point;
        int nMargin;
        bool bNearPoint;
        bool bNearRect;
    } cases[] = {
        {"on the edge", CPoint(100, 120), 0, true, true},
        {"just outside", CPoint(99, 120), 0, false, true},
        {"inside the margin", CPoint(95, 120), 5, true, true},
        {"beyond the handle squares", CPoint(87, 120), 5, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FOPContainer near, nearRect;
        pShape->CollectIfNearPoint(&near, c.point, c.nMargin);
        EXPECT_EQ(near.GetCount(), c.bNearPoint ? 1u : 0u);
        // The handle size 8 widens the shape by 8 and the point by 4.
        pShape->CollectIfNearRect(&nearRect, c.point, pOther.get());
        EXPECT_EQ(nearRect.GetCount(), c.bNearRect ? 1u : 0u);
        near.ReleaseAll();
        nearRect.ReleaseAll();
    }

    FOPContainer list;
    pShape->CollectIfNearRect(&list, CPoint(150, 120), pShape.get());
    EXPECT_EQ(list.GetCount(), 0u);
    const BOOL bHidden = FALSE;
    pShape->SetVisible(&bHidden);
    pShape->CollectIfNearRectEx(&list, CPoint(150, 120), 0, nullptr);
    EXPECT_EQ(list.GetCount(), 0u);
    pShape->CollectIfRectNear(&list, CPoint(150, 120), 0);
    EXPECT_EQ(list.GetCount(), 1u);
    list.ReleaseAll();
}

TEST_F(ShapeSelect, OriginPointByIndex)
{
    ShapeRef pShape = Box(CRect(0, 0, 100, 50));
    const CRect rc = pShape->GetBoundRect();
    const CPoint centre((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    EXPECT_EQ(pShape->GetOriginPoint(), centre);
    const struct {
        int nIndex;
        CPoint point;
    } cases[] = {{0, CPoint(rc.left, rc.top)},      {2, CPoint(rc.right, rc.top)},  {4, CPoint(rc.right, rc.bottom)},
                 {7, CPoint(rc.left, centre.y)},    {8, centre},                    {9, centre},
                 {-1, centre}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nIndex);
        pShape->SetPropInt(P_ID_GAUGE_INDICATOR_ORIGIN, c.nIndex);
        EXPECT_EQ(pShape->GetOriginPoint(), c.point);
    }
}

TEST_F(ShapeSelect, DistanceBetweenShapes)
{
    ShapeRef pLeft = Box(CRect(0, 0, 100, 100));
    const struct {
        const char* what;
        CRect rcOther;
        double dDistance;
    } cases[] = {
        {"overlapping", CRect(50, 50, 150, 150), 0.1},
        {"side by side", CRect(110, 20, 200, 80), 10.0},
        {"below", CRect(0, 130, 100, 200), 30.0},
        {"diagonal", CRect(103, 104, 203, 204), 5.0},
        {"diagonal above", CRect(103, -104, 203, -4), 5.0},
        {"half units truncated toward zero", CRect(104, 0, 115, 10), 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeRef pOther = Box(c.rcOther);
        EXPECT_NEAR(pLeft->GetDistanceBetween(pLeft.get(), pOther.get()), c.dDistance, 1e-6);
        EXPECT_NEAR(pLeft->GetDistanceBetween(pOther.get(), pLeft.get()), c.dDistance, 1e-6);
    }
    EXPECT_NEAR(pLeft->GetDistanceBetween(pLeft.get(), pLeft.get()), 0.1, 1e-6);
}

TEST_F(ShapeSelect, BoxPlacedInARectangleByTheAlignment)
{
    ShapeRef pShape = Box(CRect(0, 0, 10, 10));
    const CRect rc(0, 0, 100, 60);
    const struct {
        UINT nFlags;
        int nVert;
        CRect rcResult;
    } cases[] = {
        {0, 0, CRect(0, 0, 20, 10)},   {1, 1, CRect(40, 25, 60, 35)}, {2, 2, CRect(80, 50, 100, 60)},
        {3, 0, CRect(40, 0, 60, 10)},  {0, 5, CRect(0, 0, 100, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nFlags << " " << c.nVert);
        pShape->SetPropInt(P_ID_TEXT_VERT, c.nVert);
        CRect rcResult;
        pShape->AlignBoxInRect(rcResult, c.nFlags, rc, 20, 10);
        EXPECT_EQ(rcResult, c.rcResult);
    }
}

TEST_F(ShapeSelect, MeasuringPoints)
{
    ShapeRef pShape = Box(CRect(10, 20, 110, 70));
    EXPECT_EQ(pShape->GetStartPoint(), CPoint(10, 20));
    EXPECT_EQ(pShape->GetEndPoint(), CPoint(10, 70));
    CRect rc;
    pShape->GetUnrotatedBounds(rc);
    CRect rcPoints;
    pShape->GetCurrentPointsRect(rcPoints);
    EXPECT_EQ(rc, rcPoints);
    // A caption turned a quarter: the points turned back about the centre (60, 45).
    pShape->SetPropInt(P_ID_FONT_INT_ROTATE_ANGLE, 900);
    pShape->GetUnrotatedBounds(rc);
    EXPECT_EQ(rc, CRect(35, -5, 85, 95));
    // The lowest int angle turns back as the angle with its remainder does.
    pShape->SetPropInt(P_ID_FONT_INT_ROTATE_ANGLE, -848);
    CRect rcRemainder;
    pShape->GetUnrotatedBounds(rcRemainder);
    pShape->SetPropInt(P_ID_FONT_INT_ROTATE_ANGLE, INT_MIN);
    pShape->GetUnrotatedBounds(rc);
    EXPECT_EQ(rc, rcRemainder);
    pShape->SetPropInt(P_ID_FONT_INT_ROTATE_ANGLE, 0);
    const CRect rcNormal = pShape->GetNormalBoundRect();
    EXPECT_EQ(pShape->GetBoundCenter(),
              CPoint((rcNormal.left + rcNormal.right) / 2, (rcNormal.top + rcNormal.bottom) / 2));

    std::unique_ptr<CFODrawShape> pEmpty(new CFODrawShape);
    EXPECT_EQ(pEmpty->GetEndPoint(), CPoint(0, 0));
}

TEST(ShapeSelectHelpers, PointInNormalizedRectIncludesItsEdges)
{
    const RECT backwards = {100, 50, 0, 0};
    EXPECT_TRUE(FOPtInNormalizedRect(0, 0, backwards));
    EXPECT_TRUE(FOPtInNormalizedRect(100, 50, backwards));
    EXPECT_TRUE(FOPtInNormalizedRect(40, 20, backwards));
    EXPECT_FALSE(FOPtInNormalizedRect(101, 20, backwards));
    EXPECT_FALSE(FOPtInNormalizedRect(40, -1, backwards));
}

}  // namespace
