// Links dragged through the shape actors: the links at a moving shape's ports follow its ghost
// with their ends alone and re-route when the move is done; a dragged link end keeps the
// committed path until the move is committed.
#include "action/fomoveaction.h"
#include "action/foshapeactor.h"
#include "dc.h"
#include "links/folinkshape.h"
#include "page_fixture.h"
#include "ports/foportshape.h"
#include "shape/fodrawportsshape.h"

#include <string>
#include <vector>

namespace {

using DragPointList = std::vector<CPoint>;

// Writes a path as text, such as "(50,200)(50,125)", so that a failed comparison prints both whole
// paths instead of one differing point.
std::string DragDescribe(const DragPointList& points)
{
    std::string s;
    for (const CPoint& p : points)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// Copies either the ghost's points or the committed ones. The copy matters: a list taken before a
// drag still holds the old path afterwards and can serve as the expected value.
DragPointList DragPoints(CFODrawShape* p, bool bTracking)
{
    DragPointList points;
    const int n = bTracking ? p->GetTrackPointCount() : p->GetPointCount();
    for (int i = 0; i < n; ++i)
        points.push_back(bTracking ? CPoint(p->GetTrackPointArray()[i]) : p->GetPoint(i));
    return points;
}

class LinkDrag : public ShapePage {
protected:
    // Builds a four-cornered shape from the rectangle, clockwise from the top left, and puts it on
    // the page with its bounds up to date.
    CFODrawPortsShape* AddOwner(const CRect& rc)
    {
        auto* p = new CFODrawPortsShape;
        FOPPointList points;
        points.Add(CPoint(rc.left, rc.top));
        points.Add(CPoint(rc.right, rc.top));
        points.Add(CPoint(rc.right, rc.bottom));
        points.Add(CPoint(rc.left, rc.bottom));
        p->CreateFromPoints(points);
        p->UpdateBounds();
        page.AddShape(p);
        return p;
    }
    // The point is in page coordinates, so a port meant for an edge needs a point on that edge:
    // (200, 125) lies on the left edge of a shape spanning x 200 to 300.
    static CFOPortShape* AddPort(CFODrawPortsShape* pOwner, const CPoint& pt)
    {
        auto* pPort = new CFOPortShape;
        pPort->Init(pt.x, pt.y, pOwner);
        pOwner->AddPort(pPort);
        return pPort;
    }
    // Puts a link on the page and connects it on both sides: the link learns its port and the port
    // learns its link. Either end may be null and then stays free. The route is computed last,
    // when the ports are known.
    CFOLinkShape* AddLink(const DragPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd)
    {
        auto* p = new CFOLinkShape;
        const std::vector<POINT> raw(points.begin(), points.end());
        p->SetPointsAndPorts(raw.data(), static_cast<int>(raw.size()), nullptr, nullptr);
        page.AddShape(p);
        for (CFODrawShape* pPort : {pStart, pEnd}) {
            if (!pPort)
                continue;
            // The ends are told apart by comparing pointers, so start and end must be different
            // ports; with the same port twice, the end would never be set.
            if (pPort == pStart)
                p->SetStartPort(pPort);
            else
                p->SetEndPort(pPort);
            FOAsPort(pPort)->AddLink(p);
        }
        p->RecalcRoute();
        p->UpdateBounds();
        return p;
    }

    CImageDC dc{400, 300};
    CFOShapeActorManager actors;
};

// Only the owner is in the dragged list, so whatever the two links do comes from their being
// attached to its ports. One link ends at the shape and the other starts there, which covers both
// directions.
TEST_F(LinkDrag, ShapeDragMovesOnlyTheLinkEndsAtItsPortsAndReleaseReroutes)
{
    CFODrawPortsShape* pOwner = AddOwner(CRect(200, 100, 300, 150));
    CFOPortShape* pLeft = AddPort(pOwner, CPoint(200, 125));
    CFOPortShape* pRight = AddPort(pOwner, CPoint(300, 125));
    CFOLinkShape* pIn = AddLink({CPoint(50, 200), CPoint(50, 125), CPoint(200, 125)}, nullptr, pLeft);
    CFOLinkShape* pOut = AddLink({CPoint(300, 125), CPoint(350, 125), CPoint(350, 250)}, pRight, nullptr);
    const DragPointList inBefore = DragPoints(pIn, false), outBefore = DragPoints(pOut, false);

    CFOCompList list;
    list.AddTail(pOwner);
    actors.SetShapes(&list, page.GetShapeCount());
    // Each step passes the total offset from the start of the drag. At step 2 that is (30, 20), so
    // the end at (200, 125) is expected at (230, 145). Ghosts that added up the steps would land
    // at (245, 155).
    for (int nStep : {1, 2}) {
        SCOPED_TRACE(nStep);
        actors.TrackMoveGhosts(&dc, 15 * nStep, 10 * nStep);
        const CPoint d(15 * nStep, 10 * nStep);
        EXPECT_EQ(DragDescribe(DragPoints(pIn, true)),
                  DragDescribe({CPoint(50, 200), CPoint(50, 125), CPoint(200, 125) + d}));
        EXPECT_EQ(DragDescribe(DragPoints(pOut, true)),
                  DragDescribe({CPoint(300, 125) + d, CPoint(350, 125), CPoint(350, 250)}));
        // The committed points must stay put while the ghosts move.
        EXPECT_EQ(DragDescribe(DragPoints(pIn, false)), DragDescribe(inBefore));
        EXPECT_EQ(DragDescribe(DragPoints(pOut, false)), DragDescribe(outBefore));
    }

    // Released: the shape moves for good and both links re-route onto the moved ports.
    ASSERT_TRUE(Do(new CFOMoveCompsAction(&page, &list, 30, 20)));
    EXPECT_EQ(pLeft->GetPortPoint(), CPoint(230, 145));
    EXPECT_EQ(DragDescribe(DragPoints(pIn, false)), DragDescribe({CPoint(50, 200), CPoint(50, 125), CPoint(230, 145)}));
    EXPECT_EQ(DragDescribe(DragPoints(pOut, false)),
              DragDescribe({CPoint(330, 145), CPoint(350, 125), CPoint(350, 250)}));
}

// Follows one drag of a link's own start through three stages: the ghost, a route computed for the
// ghost, and the final move. The committed path is compared after each of the first two.
TEST_F(LinkDrag, DraggingTheStartOfAnAttachedLinkKeepsTheCommittedPath)
{
    CFODrawPortsShape* pA = AddOwner(CRect(20, 20, 80, 80));
    CFODrawPortsShape* pB = AddOwner(CRect(300, 200, 360, 260));
    CFOPortShape* pStart = AddPort(pA, CPoint(80, 50));
    CFOPortShape* pEnd = AddPort(pB, CPoint(300, 230));
    CFOLinkShape* pLink = AddLink({CPoint(80, 50), CPoint(190, 50), CPoint(190, 230), CPoint(300, 230)}, pStart, pEnd);
    const DragPointList committed = DragPoints(pLink, false);

    CFOCompList list;
    list.AddTail(pLink);
    actors.SetShapes(&list, page.GetShapeCount());
    // The point is an offset, not a position: (80, 50) plus (-20, 30) gives the (60, 80) expected
    // below.
    actors.DragVertex(&dc, 0, 0, CPoint(-20, 30), 0);
    // The start follows the mouse, the end stays on its port, the middle as committed.
    EXPECT_EQ(DragDescribe(DragPoints(pLink, true)),
              DragDescribe({CPoint(60, 80), CPoint(190, 50), CPoint(190, 230), CPoint(300, 230)}));
    EXPECT_EQ(DragDescribe(DragPoints(pLink, false)), DragDescribe(committed));

    // The tracking route is rebuilt between the dragged start and the end port alone.
    const int nDragged = 0;
    ASSERT_TRUE(pLink->ComputeRouteFromPorts(&nDragged));
    const DragPointList route = DragPoints(pLink, true);
    // Keeps front() and back() from being called on an empty list.
    ASSERT_GE(route.size(), 2u);
    EXPECT_EQ(route.front(), CPoint(60, 80));
    EXPECT_EQ(route.back(), CPoint(300, 230));
    // Each leg must be horizontal or vertical, so neighbouring points share x or y. The number of
    // bends is left open.
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
        EXPECT_TRUE(route[i].x == route[i + 1].x || route[i].y == route[i + 1].y) << DragDescribe(route);
    EXPECT_EQ(DragDescribe(DragPoints(pLink, false)), DragDescribe(committed));

    // Committed with the start let go, the point moves for good.
    pLink->SetStartPort(nullptr);
    pLink->MoveVertex(0, -20, 30);
    EXPECT_EQ(pLink->GetPoint(0), CPoint(60, 80));
}

}  // namespace
