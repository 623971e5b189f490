// Up-right and turn-corner links: the route that keeps hand-made bends, the orthogonal drag,
// the segment splits and moves, the tidied path, the stored record, the run-by-run drawing
// with dots and triangle, and the flow animation on the canvas's timers.
#include "archive_bytes.h"
#include "../support/archive_damage.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "links/fosignlinkshape.h"
#include "links/foturncornerlinkshape.h"
#include "links/fouprightlinkshape.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "ports_support.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using UrPoints = std::vector<CPoint>;

// Builds a link with its hand-made bends. Auto layout goes off before the points are set, so that
// the given bends are kept instead of being laid out anew. The caller gets one reference and must
// give it back, through UrRef or an explicit Release.
template <class T>
T* UrNew(const UrPoints& points)
{
    auto* p = new T;
    // The setter takes a plain POINT array, so the CPoint values are copied into one that lives
    // until the call returns.
    const std::vector<POINT> raw(points.begin(), points.end());
    p->SetAutoLayoutState(0);
    p->SetPointsAndPorts(raw.data(), static_cast<int>(raw.size()), nullptr, nullptr);
    p->AddRef();
    return p;
}

// The points as given, without a route.
template <class T>
T* UrNewRaw(const UrPoints& points)
{
    auto* p = new T;
    // Auto layout is off here too; the points then go in one at a time, so doubled points and
    // diagonals reach the test exactly as written.
    p->SetAutoLayoutState(0);
    p->SetPointCount(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        p->SetPoint(static_cast<int>(i), points[i]);
    // Setting single points is followed by an explicit refresh of the bounds, so that they match
    // the finished path.
    p->UpdateBounds();
    p->AddRef();
    return p;
}

// Releases a reference instead of deleting, because shapes are reference counted and a page may
// hold the same shape. A UrRef must therefore be given a shape on which AddRef has already been
// called.
struct UrRelease {
    void operator()(CFODrawShape* p) const { p->Release(); }
};
template <class T>
using UrRef = std::unique_ptr<T, UrRelease>;

// Copies the committed points. Compare with UrTrackOf, which reads the separate copy that a drag
// works on.
UrPoints UrPointsOf(CFODrawShape* p)
{
    UrPoints out;
    for (int i = 0; i < p->GetPointCount(); ++i)
        out.push_back(p->GetPoint(i));
    return out;
}

// Copies the tracking points, the path shown during a drag. Tests call ResetTrackPoints first, so
// that this copy starts from the committed points.
UrPoints UrTrackOf(CFODrawShape* p)
{
    UrPoints out;
    for (int i = 0; i < p->GetTrackPointCount(); ++i)
        out.push_back(CPoint(p->GetTrackPointArray()[i]));
    return out;
}

// Writes a path as text, for example "(0,0)(50,0)", so that a failed comparison prints both whole
// paths. An empty path gives an empty string.
std::string UrText(const UrPoints& pts)
{
    std::string s;
    for (const CPoint& p : pts)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// Horizontal, vertical, horizontal. With four points, each of the two bends sits next to an end,
// so a drag of either one meets the rule that the end point stays put.
const UrPoints kBent = {CPoint(0, 0), CPoint(50, 0), CPoint(50, 80), CPoint(120, 80)};

}  // namespace

// The start moves from (0,0) to the port at (0,10). Point 1 takes over y 10 so that the first
// segment stays horizontal, and keeps x 50 so that the second stays vertical.
TEST(UpRightLinkRoute, AHandShapedPathFollowsAMovedStartPortAndStaysOrthogonal)
{
    UrRef<CFOUpRightLinkShape> link(UrNew<CFOUpRightLinkShape>(kBent));
    UrRef<CFODrawPortsShape> owner(Held(NewPortOwner(CRect(-40, -10, 0, 30))));
    // The port lies on the owner's right edge, x 0, halfway between -10 and 30.
    CFOPortShape* pPort = AddPortAt(owner.get(), CPoint(0, 10));
    link->SetStartPort(pPort);
    // The connection is made in both directions: the link knows its start port and the port lists
    // the link.
    pPort->AddLink(link.get());
    link->RecalcRoute();
    EXPECT_EQ(UrText(UrPointsOf(link.get())), "(0,10)(50,10)(50,80)(120,80)");
    // Point 2 sits next to the end: it slides along the last segment and drags point 1 along.
    EXPECT_TRUE(link->MovePointTransformed(2, 15, 7));
    // Point 2 goes from x 50 to 65. The 7 in y is dropped, since the end at (120,80) stays and the
    // last segment must remain horizontal. Point 1 follows to x 65.
    EXPECT_EQ(UrText(UrPointsOf(link.get())), "(0,10)(65,10)(65,80)(120,80)");
    EXPECT_TRUE(link->IsOrthogonalPath());
    // Four points have the indices 0 to 3, so 4 is the first index past the end. Both bad indices
    // are refused with FALSE.
    EXPECT_FALSE(link->MovePointTransformed(4, 1, 1));
    EXPECT_FALSE(link->MovePointTransformed(-1, 1, 1));
    // The owner is declared after the link and is therefore released first. Port and link let go
    // of each other before that happens.
    pPort->RemoveLink(link.get());
    link->SetStartPort(nullptr);
}

// A dragged point hands its new x to the neighbour across a vertical segment and its new y to the
// one across a horizontal segment. In the five-point case (30,50) moves by (10,6) to (40,56);
// point 1 takes x 40, point 3 takes y 56, and both ends stay.
TEST(UpRightLinkRoute, DragRuleKeepsEverySegmentStraight)
{
    struct Case {
        const char* name;
        UrPoints path;
        // The index of the dragged point and the offset asked for. The offset is relative, and a
        // part of it is dropped when the point sits next to a fixed end.
        int nIndex, dx, dy;
        const char* result;
    } cases[] = {
        {"point next to a vertical first segment moves only vertically",
         {CPoint(0, 0), CPoint(0, 40), CPoint(60, 40), CPoint(60, 90)}, 1, 9, 5,
         "(0,0)(0,45)(60,45)(60,90)"},
        {"middle bend of five points drags both neighbours",
         {CPoint(0, 0), CPoint(30, 0), CPoint(30, 50), CPoint(80, 50), CPoint(80, 100)}, 2, 10, 6,
         "(0,0)(40,0)(40,56)(80,56)(80,100)"},
        {"the last point drags its neighbour across the last segment",
         {CPoint(0, 0), CPoint(50, 0), CPoint(50, 80), CPoint(120, 80)}, 3, 4, 9,
         "(0,0)(50,0)(50,89)(124,89)"},
        // A zero-length piece (a split segment) before the neighbour: the segment before that
        // piece decides, so the neighbour leaves it at a right angle.
        {"a neighbour on a zero-length piece after a horizontal segment moves vertically",
         {CPoint(0, 0), CPoint(40, 0), CPoint(40, 0), CPoint(40, 50), CPoint(100, 50), CPoint(100, 90)}, 3, 5, 7,
         "(0,0)(40,0)(40,7)(45,57)(100,57)(100,90)"},
        {"a neighbour on a zero-length piece before a vertical segment moves horizontally",
         {CPoint(0, 0), CPoint(0, 40), CPoint(60, 40), CPoint(60, 90), CPoint(60, 90), CPoint(60, 130),
          CPoint(90, 130)},
         2, 5, 7, "(0,0)(0,47)(65,47)(65,90)(60,90)(60,130)(90,130)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new link for each case, because a move changes the committed points and would carry
        // over into the next case.
        UrRef<CFOUpRightLinkShape> link(UrNew<CFOUpRightLinkShape>(c.path));
        link->MovePointTransformed(c.nIndex, c.dx, c.dy);
        // In the last case point 2 goes from (60,40) to (65,47), so point 1 takes y 47 and point 3
        // takes x 65. Point 4 stays at (60,90), which opens the zero-length piece into a
        // horizontal one of length 5.
        EXPECT_EQ(UrText(UrPointsOf(link.get())), c.result);
    }
}

// Dragging an inner point by hand means the bend is to be kept, so the tracked drag switches auto
// layout off. Dragging an end point, or placing a bend through SetBendIndex, leaves the flag at 1.
TEST(UpRightLinkRoute, OnlyTheTrackedDragOfAnInnerPointClearsAutoRoute)
{
    // One link serves all the cases, so the flag and the tracking copy are set back at the top of
    // each pass.
    UrRef<CFOUpRightLinkShape> link(UrNew<CFOUpRightLinkShape>(kBent));
    struct Case {
        const char* name;
        int nIndex;
        bool bBend;  // through SetBendIndex instead of TrackVertex
        // The auto layout state expected after the drag: 1 for still routed automatically, 0 for
        // laid out by hand.
        int nAfter;
    } cases[] = {{"end point", 0, false, 1}, {"last point", 3, false, 1}, {"bend index", 2, true, 1},
                 {"inner point", 2, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link->SetAutoLayoutState(1);
        link->ResetTrackPoints();
        if (c.bBend)
            link->SetBendIndex(c.nIndex, 60, 85);
        else
            link->TrackVertex(c.nIndex, 10, 5);
        EXPECT_EQ(link->GetAutoLayoutState(), c.nAfter);
    }
    // The tracked drag uses the same rule on the tracking copy; the points stay.
    link->ResetTrackPoints();
    link->TrackVertex(2, 15, 7);
    // The offset (15,7) moves point 2 from x 50 to 65 and takes point 1 along; the 7 is dropped
    // next to the fixed end.
    EXPECT_EQ(UrText(UrTrackOf(link.get())), "(0,0)(65,0)(65,80)(120,80)");
    // The link is shared with the cases above, so this also shows that none of those drags, nor
    // SetBendIndex, touched the committed points.
    EXPECT_EQ(UrPointsOf(link.get()), kBent);
}

// The page's vertex move of an auto-routed link keeps the moved bend: the route is laid out by
// hand for the move, and the link is auto-routed again afterwards.
TEST(UpRightLinkRoute, APageVertexMoveKeepsTheBendOfAnAutoRoutedLink)
{
    CFODataModel page;
    auto* pLink = UrNew<CFOUpRightLinkShape>(kBent);
    page.AddShape(pLink);
    // The page keeps its own reference, so the one from UrNew can be given back at once. The
    // pointer stays usable as long as the page holds the shape.
    pLink->Release();
    // UrNew leaves auto layout off; it is switched on here so that the move has a flag to put
    // back.
    pLink->SetAutoLayoutState(1);
    ASSERT_TRUE(page.MoveShapeVertex(pLink, 2, 15, 7));
    // Were the link routed automatically during the move, the path would be laid out anew and the
    // bend at x 65 would not be certain to survive.
    EXPECT_EQ(UrText(UrPointsOf(pLink)), "(0,0)(65,0)(65,80)(120,80)");
    EXPECT_EQ(pLink->GetAutoLayoutState(), 1);
}

// The limit is strict: a segment of 20 is left alone and one of 21 is split. The split puts the
// middle point in twice, which makes a zero-length piece. Halves round up, so 0 to 21 splits at 11
// and 0 to 31 at 16.
TEST(UpRightLinkRoute, SplittingNeedsAFirstOrLastSegmentLongerThanTwenty)
{
    struct Case {
        UrPoints path;
        // Chooses the end to split: TRUE for the last segment, FALSE for the first.
        bool bLast;
        const char* result;
    } cases[] = {
        {{CPoint(0, 0), CPoint(20, 0), CPoint(20, 50)}, false, "(0,0)(20,0)(20,50)"},
        {{CPoint(0, 0), CPoint(21, 0), CPoint(21, 50)}, false, "(0,0)(11,0)(11,0)(21,0)(21,50)"},
        {{CPoint(0, 0), CPoint(40, 0), CPoint(40, 31)}, true, "(0,0)(40,0)(40,16)(40,16)(40,31)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UrText(c.path));
        UrRef<CFOUpRightLinkShape> link(UrNew<CFOUpRightLinkShape>(c.path));
        if (c.bLast)
            link->SplitLastSegment();
        else
            link->SplitFirstSegment();
        EXPECT_EQ(UrText(UrPointsOf(link.get())), c.result);
    }
}

// With auto layout on, the bends are given up and just the two end points are sure to stay. The
// input has two diagonal segments, so the old path could not pass the orthogonal check.
TEST(UpRightLinkRoute, AutoRouteRebuildsTheWholePathAndANewLinkIsRouted)
{
    UrRef<CFOUpRightLinkShape> link(UrNew<CFOUpRightLinkShape>({CPoint(0, 0), CPoint(30, 70), CPoint(90, 10)}));
    link->SetAutoLayoutState(1);
    link->RecalcRoute();
    EXPECT_TRUE(link->IsOrthogonalPath());
    EXPECT_EQ(link->GetPoint(0), CPoint(0, 0));
    EXPECT_EQ(link->GetPoint(link->GetPointCount() - 1), CPoint(90, 10));
    UrRef<CFOUpRightLinkShape> created(new CFOUpRightLinkShape);
    // The link comes from a plain new, so a reference is taken for UrRef to release.
    created->AddRef();
    created->Create(CRect(10, 10, 200, 120));
    EXPECT_TRUE(created->IsOrthogonalPath());
    // The link is spread over a rectangle with both width and height, and a right-angled route
    // across it needs at least one bend, hence three points or more.
    EXPECT_GE(created->GetPointCount(), 3);
    EXPECT_EQ(created->GetPoint(0), CPoint(10, 10));
}

// RerouteEnds works on the committed points and AttachEndsToPorts on the tracking copy. Both put
// an attached end back on its port and shift the nearest bend so that the end segment keeps its
// direction.
TEST(UpRightLinkRoute, KeptBendsFollowEachKindOfPortEnd)
{
    // Tells which end of the link gets the port. With kStartCentre the port is also moved to the
    // middle of its owner.
    enum class End { kStart, kEnd, kStartCentre };
    struct Case {
        const char* name;
        UrPoints path;
        End end;
        CRect owner;
        CPoint port;
        const char* route;
        // In the three-point case the bend takes y -7 from the dragged start and keeps x 50 from
        // the end, giving (50,-7).
        const char* tracked;  // after a drag of point 0 to (-5, -7)
    } cases[] = {
        {"three points: the one bend serves both ends", {CPoint(0, 0), CPoint(50, 0), CPoint(50, 80)}, End::kStart,
         CRect(-40, -10, 0, 30), CPoint(0, 10), "(0,10)(50,10)(50,80)", "(-5,-7)(50,-7)(50,80)"},
        {"the last bend is put level with a moved end port", kBent, End::kEnd, CRect(120, 70, 160, 110),
         CPoint(120, 90), "(0,0)(50,0)(50,90)(120,90)", "(-5,-7)(50,-7)(50,90)(120,90)"},
        // The end stands the end gap outside the owner's outline, on the way to point 1.
        {"a centre port end is clipped to its owner", {CPoint(-20, 10), CPoint(50, 10), CPoint(50, 80), CPoint(120, 80)},
         End::kStartCentre, CRect(-40, -10, 0, 30), CPoint(-20, 10), "(4,10)(50,10)(50,80)(120,80)",
         "(-5,-7)(50,-7)(50,80)(120,80)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The raw builder keeps the path unrouted, so the changes seen below come from
        // RerouteEnds.
        UrRef<CFOUpRightLinkShape> link(UrNewRaw<CFOUpRightLinkShape>(c.path));
        UrRef<CFODrawPortsShape> owner(Held(NewPortOwner(c.owner)));
        CFOPortShape* pPort = AddPortAt(owner.get(), c.port);
        // Half of the width and half of the height of (-40,-10,0,30) is the point (-20,10). The
        // route has to leave the owner through its right edge at x 0, and with a gap of 4 it
        // starts at (4,10).
        if (c.end == End::kStartCentre)
            pPort->SetPortRatio(0.5, 0.5);
        if (c.end == End::kEnd)
            link->SetEndPort(pPort);
        else
            link->SetStartPort(pPort);
        pPort->AddLink(link.get());
        EXPECT_TRUE(link->RerouteEnds());
        EXPECT_EQ(UrText(UrPointsOf(link.get())), c.route);
        // Tracking: the end under the mouse leaves its port; the other end stays on its port.
        link->ResetTrackPoints();
        // Writes the mouse position straight into the tracking array, as if point 0 were being
        // dragged to (-5,-7).
        link->GetTrackPointArray()[0] = POINT{-5, -7};
        // Names the point under the mouse. The end with this index is not pulled back to its port.
        int nDragged = 0;
        EXPECT_TRUE(link->AttachEndsToPorts(&nDragged));
        EXPECT_EQ(UrText(UrTrackOf(link.get())), c.tracked);
        // Attaching the tracking copy must leave the committed route as it was.
        EXPECT_EQ(UrText(UrPointsOf(link.get())), c.route);
        // Dragging the last point: a start port takes point 0 back, a free start keeps it.
        nDragged = link->GetTrackPointCount() - 1;
        EXPECT_TRUE(link->AttachEndsToPorts(&nDragged));
        // The tracking copy is not reset between the two calls. With a start port, point 0 returns
        // from (-5,-7) to the port and the first bend goes back with it. With an end port the
        // start is free, so the tracked path stays the same.
        EXPECT_EQ(UrText(UrTrackOf(link.get())), c.end == End::kEnd ? c.tracked : c.route);
        // The owner is released before the link at the end of the pass, so the connection is taken
        // apart while both still exist.
        pPort->RemoveLink(link.get());
        link->SetStartPort(nullptr);
        link->SetEndPort(nullptr);
    }
    // Fewer than two points are left alone while auto route is off.
    UrRef<CFOUpRightLinkShape> single(UrNewRaw<CFOUpRightLinkShape>({CPoint(5, 5)}));
    // A single point has no segment to keep straight, so the call reports FALSE and the point
    // stays.
    EXPECT_FALSE(single->RerouteEnds());
    EXPECT_EQ(UrText(UrPointsOf(single.get())), "(5,5)");
}

TEST(UpRightLinkRecord, AStoredPageKeepsTheBendsAndTheLinkFollowsAMovedOwner)
{
    // Held by pointer so that the page can be destroyed before its bytes are read back.
    auto page = std::make_unique<CFODataModel>();
    CFODrawPortsShape* pStart = NewPortOwner(CRect(-40, -10, 0, 30));
    CFOPortShape* pStartPort = AddPortAt(pStart, CPoint(0, 10));
    CFODrawPortsShape* pEnd = NewPortOwner(CRect(120, 60, 160, 100));
    CFOPortShape* pEndPort = AddPortAt(pEnd, CPoint(120, 80));
    // The order of adding fixes the indices used after loading: the end owner is 1 and the link is
    // 2.
    page->AddShape(pStart);
    page->AddShape(pEnd);
    auto* pLink = new CFOUpRightLinkShape;
    // Switched off before the points are set, so that the two bends are stored as given.
    pLink->SetAutoLayoutState(0);
    FOPPointList points;
    for (const CPoint& pt : {CPoint(0, 10), CPoint(50, 10), CPoint(50, 80), CPoint(120, 80)})
        points.Add(pt);
    // The link is given both ports, and each port is then told of the link, so the stored page
    // holds the connection from both sides.
    pLink->SetPointArrayAndPorts(points, pStartPort, pEndPort);
    pStartPort->AddLink(pLink);
    pEndPort->AddLink(pLink);
    page->AddShape(pLink);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { page->Serialize(ar); });
    // The first page is gone before the load, so the loaded shapes cannot lean on its objects.
    page.reset();

    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    // Stops the test here when a shape is absent, since the lines below fetch shapes by index.
    ASSERT_EQ(back.GetShapeCount(), 3);
    auto* pEndBack = dynamic_cast<CFODrawPortsShape*>(back.GetShapeAt(1));
    auto* pLinkBack = dynamic_cast<CFOUpRightLinkShape*>(back.GetShapeAt(2));
    ASSERT_NE(pEndBack, nullptr);
    ASSERT_NE(pLinkBack, nullptr);
    EXPECT_EQ(UrText(UrPointsOf(pLinkBack)), "(0,10)(50,10)(50,80)(120,80)");
    EXPECT_EQ(pLinkBack->GetAutoLayoutState(), 0);
    ASSERT_NE(pLinkBack->GetEndPort(), nullptr);
    // Only the end and its bend follow the moved owner.
    pEndBack->OffsetShape(0, 15);
    // The owner moves down by 15, so the end goes from y 80 to 95 and the bend at (50,80) goes
    // with it to keep the last segment horizontal. The start and its bend remain at y 10.
    EXPECT_EQ(UrText(UrPointsOf(pLinkBack)), "(0,10)(50,10)(50,95)(120,95)");
}

// --- Record

namespace {

std::vector<BYTE> UrStore(CFODrawShape* p)
{
    return StoreBytes([&](CArchive& ar) { p->Serialize(ar); });
}

}  // namespace

// The record is written by the rounded class and read by the plain one. Serialize is called
// directly on the shape, so the flag found after loading must come from the record and not from
// the class.
TEST(UpRightLinkRecord, TheRoundedFlagFollowsTheLinkRecordAndOldFormatsCarryOneMoreInt)
{
    UrRef<CFOPRoundUpRightLinkShape> link(UrNew<CFOPRoundUpRightLinkShape>(kBent));
    const std::vector<BYTE> bytes = UrStore(link.get());
    // A base link with the same points gives the size to compare with; what the up-right record
    // has beyond that is its own part.
    UrRef<CFOLinkShape> plain(UrNew<CFOLinkShape>(kBent));
    const std::vector<BYTE> base = UrStore(plain.get());
    // Exactly one int32 after the link record.
    ASSERT_EQ(bytes.size(), base.size() + 4);
    auto back = std::make_unique<CFOUpRightLinkShape>();
    // Starts at a value other than the expected 0, so the check below can pass only when the
    // reader has set it.
    ULONGLONG nLeft = 99;
    LoadBytes(bytes, [&](CArchive& ar) {
        back->Serialize(ar);
        nLeft = ar.GetRemaining();
    });
    EXPECT_EQ(nLeft, 0u);
    EXPECT_TRUE(back->GetRounded());
    // Minus one means that no animation is running; a loaded link starts in that state.
    EXPECT_EQ(back->GetAnimationPhase(), -1);
    EXPECT_EQ(UrPointsOf(back.get()), kBent);

}

namespace {

// An up-right record of an older format: the draw shape part, the link's rows, the rounded
// flag, then the obsolete int of formats below 19 (77).
std::vector<BYTE> UrOldRecord(int nFormat)
{
    return StoreBytes([&](CArchive& ar) {
        // The format number comes first, and the reader uses it to decide which of the extra ints
        // below to expect.
        ar << LONG(nFormat);
        ar << LONG(0) << LONG(0);
        ar.WriteObject(nullptr);
        ar.WriteObject(nullptr);
        // Two points, (10,20) and (110,20), each stored as x and then y after the count.
        ar << LONG(2) << LONG(10) << LONG(20) << LONG(110) << LONG(20);
        ar << LONG(5) << LONG(1) << LONG(60) << LONG(20);
        ar.WriteObject(nullptr);
        ar.WriteObject(nullptr);
        // Format 18 has four ints more than format 19: 111 and 222 here, 333 further down and 77
        // at the end. If the reader skipped one too few or too many, the rows after it would
        // shift.
        if (nFormat < 19)
            ar << LONG(111) << LONG(222);
        ar << LONG(3) << LONG(4) << LONG(1) << LONG(2);
        if (nFormat < 19)
            ar << LONG(333);
        // The second of these ints is the rounded flag, which the test expects to read back as
        // set.
        ar << LONG(0) << LONG(1);
        if (nFormat < 19)
            ar << LONG(77);
    });
}

}  // namespace

// 18 and 19 lie on the two sides of the format limit. Both records must be used up to the last
// byte and give the same two points and flag, which shows that the extra ints are skipped in
// format 18 and not looked for in format 19.
TEST(UpRightLinkRecord, FormatsBelowNineteenDropOneMoreInt)
{
    for (int nFormat : {18, 19}) {
        SCOPED_TRACE(nFormat);
        auto link = std::make_unique<CFOUpRightLinkShape>();
        ULONGLONG nLeft = 99;
        LoadBytes(UrOldRecord(nFormat), [&](CArchive& ar) {
            link->Serialize(ar);
            nLeft = ar.GetRemaining();
        });
        EXPECT_EQ(nLeft, 0u);
        EXPECT_TRUE(link->GetRounded());
        EXPECT_EQ(UrText(UrPointsOf(link.get())), "(10,20)(110,20)");
    }
}

// Carries the kind of damage as the test parameter, so that each kind is reported as a test of its
// own.
class UpRightLinkDamage : public testing::TestWithParam<damage::Kind> {};

TEST_P(UpRightLinkDamage, DamagedRecordsReadOrThrow)
{
    UrRef<CFOUpRightLinkShape> link(UrNew<CFOUpRightLinkShape>(kBent));
    link->SetStartArrowType(3);
    damage::Sweep(
        [](const std::vector<BYTE>& bytes) -> BOOL {
            // A new link for each damaged copy, so that a half-read record cannot affect the next
            // one.
            auto back = std::make_unique<CFOUpRightLinkShape>();
            LoadBytes(bytes, [&](CArchive& ar) { back->Serialize(ar); });
            return TRUE;
        },
        UrStore(link.get()), GetParam(), 7);
}

// The parameterised test has nothing to run with until its values are listed here.
INSTANTIATE_TEST_SUITE_P(Kinds, UpRightLinkDamage,
                         testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                         damage::Kind::kBodyWords));

// The type numbers go through the page's factory, and each must give a link based on the up-right
// class. A copy takes over the exact class, the rounded flag and the timer interval, but no timer
// and no phase.
TEST(UpRightLinkRecord, CopiesKeepTheirClassAndFlagsButNeverTheAnimation)
{
    struct Case {
        int nType;
        const char* pszClass;
        BOOL bRounded;
    } cases[] = {{92, "CFOUpRightLinkShape", FALSE},
                 {236, "CFOPRoundUpRightLinkShape", TRUE},
                 {208, "CFOTurnCornerLinkShape", FALSE},
                 {237, "CFORoundTurnCornerLinkShape", TRUE},
                 {263, "CFOSignLinkShape", FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszClass);
        // The result is checked for null before AddRef, and the reference is taken before UrRef
        // owns the shape.
        CFODrawShape* pMade = FONewShapeOfType(c.nType);
        ASSERT_NE(pMade, nullptr);
        pMade->AddRef();
        UrRef<CFODrawShape> made(pMade);
        auto* pLink = dynamic_cast<CFOUpRightLinkShape*>(pMade);
        ASSERT_NE(pLink, nullptr);
        // The cast above accepts any derived class. The class name tells whether the exact type
        // was made.
        EXPECT_STREQ(pLink->GetRuntimeClass()->m_lpszClassName, c.pszClass);
        EXPECT_EQ(pLink->GetRounded(), c.bRounded);
        EXPECT_FALSE(pLink->GetPointEditing());
        // The interval is set and the phase is moved on before copying, so the copy has a setting
        // to take over and a running state to leave behind.
        pLink->SetTimerInterval(250);
        pLink->StepAnimation();
        CFODrawShape* pCopy = pLink->Copy();
        pCopy->AddRef();
        UrRef<CFODrawShape> copy(pCopy);
        auto* pCopied = dynamic_cast<CFOUpRightLinkShape*>(pCopy);
        ASSERT_NE(pCopied, nullptr);
        EXPECT_STREQ(pCopied->GetRuntimeClass()->m_lpszClassName, c.pszClass);
        EXPECT_EQ(pCopied->GetTimerInterval(), 250);
        EXPECT_EQ(pCopied->GetAnimationPhase(), -1);
        EXPECT_EQ(pCopied->GetTimerId(), -1);
        EXPECT_EQ(pCopied->GetRounded(), c.bRounded);
    }
}

// --- Drawing

namespace {

// Notes the lines and polylines handed to the proxy.
class UrNotingProxy : public CFOPVisualProxy {
    // The proxy is registered by its runtime class and not as an object, so the class must be able
    // to create itself by name.
    DECLARE_DYNCREATE(UrNotingProxy)
public:
    void DrawLine(CDC* pDC, const POINT& a, const POINT& b) override
    {
        // Each call is noted first and then passed on to the base proxy, so the drawing itself
        // still takes place and pixels can be checked.
        s_lines.push_back(UrText({CPoint(a), CPoint(b)}));
        CFOPVisualProxy::DrawLine(pDC, a, b);
    }
    void DrawPolyline(CDC* pDC, const POINT* pPoints, int nCount) override
    {
        ++s_nPolylines;
        CFOPVisualProxy::DrawPolyline(pDC, pPoints, nCount);
    }
    void DrawRoundedPolyline(CDC* pDC, const POINT* pPoints, int nCount, double dRadius) override
    {
        ++s_nRounded;
        CFOPVisualProxy::DrawRoundedPolyline(pDC, pPoints, nCount, dRadius);
    }
    // The notes are static because the test hands over a class and holds no proxy object to ask.
    // They outlive a single test and have to be cleared in SetUp.
    static inline std::vector<std::string> s_lines;
    static inline int s_nPolylines = 0;
    static inline int s_nRounded = 0;
};
IMPLEMENT_DYNCREATE(UrNotingProxy, CFOPVisualProxy)

class UpRightLinkDraw : public testing::Test {
protected:
    // Installs the noting proxy and empties its notes, so that counts start at zero in each test.
    void SetUp() override
    {
        ASSERT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(UrNotingProxy)));
        UrNotingProxy::s_lines.clear();
        UrNotingProxy::s_nPolylines = 0;
        UrNotingProxy::s_nRounded = 0;
    }
    // Puts the standard proxy back, because the setting is global and would otherwise stay in
    // force for the tests that follow.
    void TearDown() override { FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy)); }

    // Returns the recorded calls that begin with the given text, in drawing order. Text found
    // further along in a call does not count.
    std::vector<std::string> Calls(const CRecordingDC& dc, const char16_t* pszPrefix)
    {
        std::vector<std::string> out;
        for (const CString& s : dc.GetCalls())
            if (s.Find(pszPrefix) == 0)
                out.push_back(std::string(s.ToUtf8()));
        return out;
    }
    // Lives in the fixture and is therefore destroyed after the links declared in a test body that
    // point to it.
    CFODataModel m_page;
};

}  // namespace

// On a page the path is drawn run by run. The point (40,0) lies on the straight way from (0,0) to
// (80,0), so the two segments are joined into one line.
TEST_F(UpRightLinkDraw, OnAPageEachStraightRunIsOneLine)
{
    UrRef<CFOUpRightLinkShape> link(
        UrNew<CFOUpRightLinkShape>({CPoint(0, 0), CPoint(40, 0), CPoint(80, 0), CPoint(80, 50)}));
    link->SetModel(&m_page);
    CRecordingDC dc(200, 200);
    link->OnDraw(&dc);
    EXPECT_EQ(UrNotingProxy::s_lines, (std::vector<std::string>{"(0,0)(80,0)", "(80,0)(80,50)"}));
    // Without a page: one polyline.
    link->SetModel(nullptr);
    // Notes add up over the draws, so the lines of the first draw are removed before the second.
    UrNotingProxy::s_lines.clear();
    link->OnDraw(&dc);
    EXPECT_TRUE(UrNotingProxy::s_lines.empty());
    EXPECT_GE(UrNotingProxy::s_nPolylines, 1);
}

// An arrow of length 16 at (0,0) covers the line up to x 16, so the first run is drawn from there.
// The shortening applies to the drawing and not to the link's points.
TEST_F(UpRightLinkDraw, TheFirstRunStartsAtTheStartArrowsBase)
{
    UrRef<CFOUpRightLinkShape> link(UrNew<CFOUpRightLinkShape>({CPoint(0, 0), CPoint(100, 0), CPoint(100, 60)}));
    link->SetModel(&m_page);
    link->SetStartArrowType(3);
    ASSERT_NE(link->GetStartArrow(), nullptr);
    link->GetStartArrow()->m_nLength = 16;
    CRecordingDC dc(200, 200);
    link->OnDrawFlat(&dc);
    ASSERT_FALSE(UrNotingProxy::s_lines.empty());
    EXPECT_EQ(UrNotingProxy::s_lines.front(), "(16,0)(100,0)");
    EXPECT_EQ(link->GetPoint(0), CPoint(0, 0));
}

// The triangle is 20 long and 20 wide, centred on the segment. On (100,0) to (100,60) the middle
// is y 30, so the tip is at 40 and the base at 20. With an end arrow of 16 the drawn line ends at
// 44, its middle is 22, and the tip is at 32.
TEST_F(UpRightLinkDraw, TriangleOnTheMiddleSegmentPointsAlongThePath)
{
    struct Case {
        UrPoints path;
        int nEndArrowLength;  // 0: no end arrow
        bool bTriangle;
        // The three corners in order: the tip, then the two corners of the base. Empty when no
        // triangle is expected.
        const char* tip;
    } cases[] = {
        {{CPoint(0, 0), CPoint(100, 0), CPoint(100, 60)}, 0, true, "(100,40)(110,20)(90,20)"},
        {{CPoint(0, 0), CPoint(0, 50), CPoint(-80, 50)}, 0, true, "(-50,50)(-30,40)(-30,60)"},
        // The triangle stands in the middle of the line as drawn, short of the end arrow.
        {{CPoint(0, 0), CPoint(100, 0), CPoint(100, 60)}, 16, true, "(100,32)(110,12)(90,12)"},
        // Two points: nothing past the end is read and no triangle is drawn.
        {{CPoint(0, 0), CPoint(100, 0)}, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UrText(c.path));
        UrRef<CFOUpRightLinkShape> link(UrNew<CFOUpRightLinkShape>(c.path));
        link->SetPropBool(P_ID_SHOW_UPRIGHTLINK_CENTER_ARROW, TRUE);
        if (c.nEndArrowLength) {
            link->SetEndArrowType(3);
            ASSERT_NE(link->GetEndArrow(), nullptr);
            link->GetEndArrow()->m_nLength = c.nEndArrowLength;
        }
        POINT tri[3];
        // The result is compared first, since the corner array is filled in only when there is a
        // triangle.
        ASSERT_EQ(link->GetCenterTriangle(tri) != FALSE, c.bTriangle);
        if (c.bTriangle) {
            EXPECT_EQ(UrText({CPoint(tri[0]), CPoint(tri[1]), CPoint(tri[2])}), c.tip);
        }
        CRecordingDC dc(200, 200);
        link->OnDrawFlat(&dc);
        // Exactly one three-cornered polygon per triangle; the end arrow of the third case does
        // not add another.
        EXPECT_EQ(Calls(dc, u"Polygon(3)").size(), c.bTriangle ? 1u : 0u);
    }
}

// At (100,0) the dot reaches 4 units each way for line width 3, and 7 for width 5. Dots belong to
// bends, so the four-point path gets two and its ends get none.
TEST_F(UpRightLinkDraw, BendDotsGrowWithTheLineWidthAndTheRoundedLinkHasNone)
{
    struct Case {
        int nWidth;
        bool bRounded;
        const char* dot;  // the first bend's dot
    } cases[] = {{3, false, "Ellipse(96,-4,104,4)"}, {5, false, "Ellipse(93,-7,107,7)"}, {5, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nWidth);
        const UrPoints path{CPoint(0, 0), CPoint(100, 0), CPoint(100, 60), CPoint(150, 60)};
        UrRef<CFOUpRightLinkShape> link(c.bRounded ? UrNew<CFOPRoundUpRightLinkShape>(path)
                                                   : UrNew<CFOUpRightLinkShape>(path));
        // The property is switched on for the rounded link as well, so its lack of dots comes from
        // the rounding and not from the setting.
        link->SetPropBool(P_ID_SHOW_UPRIGHTLINK_CORNER_DOT, TRUE);
        link->SetPropInt(P_ID_LINE_WIDTH, c.nWidth);
        CRecordingDC dc(200, 200);
        link->OnDrawFlat(&dc);
        const std::vector<std::string> dots = Calls(dc, u"Ellipse(");
        if (!c.bRounded) {
            ASSERT_EQ(dots.size(), 2u);
            EXPECT_EQ(dots[0], c.dot);
        } else {
            EXPECT_TRUE(dots.empty());
        }
    }
}

TEST_F(UpRightLinkDraw, ShadowAndTrackingOfTheRoundedLinkLeaveThePointsAndDrawBothArrows)
{
    UrRef<CFOPRoundUpRightLinkShape> link(UrNew<CFOPRoundUpRightLinkShape>(kBent));
    link->SetStartArrowType(3);
    link->SetEndArrowType(3);
    CRecordingDC dc(200, 200);
    link->OnDrawShadow(&dc);
    EXPECT_EQ(UrPointsOf(link.get()), kBent);
    // The tracking outline is drawn from the tracking copy, which is filled from the committed
    // points first.
    link->ResetTrackPoints();
    link->DrawTrackPolygon(&dc);
    // The count covers both the shadow and the tracking outline: together they make one rounded
    // polyline.
    EXPECT_EQ(UrNotingProxy::s_nRounded, 1);
}

TEST_F(UpRightLinkDraw, TheHighlightDrawsEveryRunWholeWithTheWiderSharedPen)
{
    UrRef<CFOUpRightLinkShape> link(
        UrNew<CFOUpRightLinkShape>({CPoint(10, 50), CPoint(50, 50), CPoint(90, 50), CPoint(90, 100)}));
    link->SetModel(&m_page);
    link->SetStartArrowType(3);
    link->SetPropInt(P_ID_LINE_WIDTH, 3);
    // The pen is made anew from this link's width.
    link->DeleteTrackPen();
    CRecordingDC dc(200, 200);
    // A white background, so that a pixel of any other colour shows ink.
    dc.FillSolidRect(0, 0, 200, 200, 0xFFFFFF);
    link->DrawHighlight(&dc);
    dc.Flush();
    // Not shortened at the arrow; the collinear point does not split the first run.
    EXPECT_EQ(UrNotingProxy::s_lines, (std::vector<std::string>{"(10,50)(90,50)", "(90,50)(90,100)"}));
    // Line width 3 + 4: three units each side of the line.
    const QImage* pImage = dc.GetImage();
    // A pen of 7 centred on y 50 covers 47 to 53. The pixel at 53 is its edge and the one at 56
    // lies clearly outside.
    EXPECT_NE(pImage->pixel(30, 53), qRgb(255, 255, 255));
    EXPECT_EQ(pImage->pixel(30, 56), qRgb(255, 255, 255));
    // The pen is shared between links, so it is dropped again and the width made here does not
    // reach other tests.
    link->DeleteTrackPen();
    link->SetModel(nullptr);
}

// One pattern is 36 units long, 6 of gap and 30 of line, and moves by 3 per phase, so it repeats
// after 12 phases. Phase 5 has 15 of line, the gap, then 15 more. At phase 11 the gap is cut by
// the pattern's end into 3 and 3.
TEST(UpRightLinkFlow, DashPhasesMoveTheGapThreeUnitsAStep)
{
    struct Case {
        int nPhase;
        DWORD lengths[4];
    } cases[] = {{0, {0, 6, 30, 0}}, {5, {15, 6, 15, 0}}, {10, {30, 6, 0, 0}}, {11, {0, 3, 30, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPhase);
        // Filled with 9, a value no case expects, so an entry left unwritten would show.
        DWORD got[4] = {9, 9, 9, 9};
        CFOUpRightLinkShape::GetFlowDashLengths(c.nPhase, got);
        EXPECT_EQ(std::vector<DWORD>(got, got + 4), std::vector<DWORD>(c.lengths, c.lengths + 4));
    }
    CFOUpRightLinkShape link;
    // The phase starts at -1, so the first step gives 0 and the twelfth gives 11. The next one
    // wraps round to 0.
    for (int i = 0; i < 12; ++i)
        link.StepAnimation();
    EXPECT_EQ(link.GetAnimationPhase(), 11);
    link.StepAnimation();
    EXPECT_EQ(link.GetAnimationPhase(), 0);
}

namespace {

// A canvas that hands out timer ids and notes the timers stopped.
class UrTimerCanvas : public FOCanvasHooks {
public:
    std::vector<UINT> started;
    std::vector<UINT> stopped;
    // Lets a test make the next starts fail; each refused start uses up one.
    int nRefusals = 0;  // starts still to refuse (id 0)
    int nInvalidates = 0;

    // Counts the redraw requests, so that a test can tell that a draw has not asked for another
    // one.
    void InvalidateShapeRect(const CRect&) override { ++nInvalidates; }
    void LogicalToDeviceRect(CRect*) override {}
    void OnShapeMoved(CFODrawShape*) override {}
    void OnShapePropertyChanged(CFODrawShape*, const int*, CFOBaseProperties*) override {}
    void AdjustFontPointSize(double&, double) override {}
    void InvalidateDocRect(CObject*, int, const int*) override {}
    void InvalidateLogRect(const CRect&, int, int) override {}
    CWnd* GetCanvasWnd() override { return nullptr; }
    double GetInverseScale() override { return 1.0; }
    void ApplyShapeValue(CFODrawShape*, const double*) override {}
    void OnShapeValueChanged(CFODrawShape*, const double*) override {}
    UINT StartShapeTimer(CFODrawShape*, UINT) override
    {
        if (nRefusals > 0) {
            --nRefusals;
            return 0;
        }
        // The ids are 70, 71, 72 and so on, never repeated within one canvas, so a comparison of
        // the two lists shows which timer was stopped and in what order.
        started.push_back(static_cast<UINT>(70 + started.size()));
        return started.back();
    }
    void StopShapeTimer(UINT nTimerId) override { stopped.push_back(nTimerId); }
    void OnShapeMouseUpEvent(CFODrawShape*, const int*, const CString&) override {}
};

}  // namespace

// Walks through the ways a timer can end: design mode, the view taken away, and the link
// destroyed. Each time the list of stopped ids must equal the list of started ones, so no timer is
// stopped twice or left running.
TEST(UpRightLinkFlow, TheTimerRunsOnlyInRunModeWithRoomAndStopsWhenTheLinkLeaves)
{
    struct Case {
        const char* name;
        UrPoints path;
        bool bTimer;
    } cases[] = {
        {"room", {CPoint(0, 0), CPoint(100, 0), CPoint(100, 60)}, true},
        // Shrunk by one on each side.
        {"19 high", {CPoint(0, 0), CPoint(100, 0), CPoint(100, 21)}, false},
        {"20 high", {CPoint(0, 0), CPoint(100, 0), CPoint(100, 22)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page and the canvas are declared before the link, so they still exist when it is
        // released.
        CFODataModel page;
        page.SetDesignMode(FALSE);
        UrTimerCanvas canvas;
        UrRef<CFOUpRightLinkShape> link(UrNew<CFOUpRightLinkShape>(c.path));
        link->SetModel(&page);
        link->SetView(&canvas);
        CRecordingDC dc(200, 200);
        // The auto-start property is off in the link's defaults.
        link->OnDraw(&dc);
        ASSERT_TRUE(canvas.started.empty());
        link->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
        link->OnDraw(&dc);
        // The height is reduced by one at the top and at the bottom and must then be at least 20.
        // A path 21 high leaves 19 and gets no timer; one 22 high leaves 20 and gets one.
        ASSERT_EQ(canvas.started.size(), c.bTimer ? 1u : 0u);
        if (!c.bTimer)
            continue;
        // The first tick takes the phase from -1 to 0, which begins the animated drawing.
        link->OnTimer(canvas.started[0]);
        EXPECT_EQ(link->GetAnimationPhase(), 0);
        link->OnDraw(&dc);  // animated drawing
        // Design mode stops the timer and resets the phase.
        page.SetDesignMode(TRUE);
        link->OnDraw(&dc);
        // The draw itself notices the change of mode; SetDesignMode alone is not what the test
        // relies on.
        EXPECT_EQ(canvas.stopped, canvas.started);
        EXPECT_EQ(link->GetAnimationPhase(), -1);
        EXPECT_EQ(link->GetTimerId(), -1);
        // Run mode again, then the canvas goes away.
        page.SetDesignMode(FALSE);
        link->OnDraw(&dc);
        ASSERT_EQ(canvas.started.size(), 2u);
        // Taking the view away must stop the timer while the canvas can still be reached.
        link->SetView(nullptr);
        EXPECT_EQ(canvas.stopped, canvas.started);
        // Destruction stops a running timer too.
        link->SetView(&canvas);
        link->OnDraw(&dc);
        ASSERT_EQ(canvas.started.size(), 3u);
        link->SetModel(nullptr);
        // The view is still set here, so the destructor has a canvas on which to stop the third
        // timer.
        link.reset();
        EXPECT_EQ(canvas.stopped, canvas.started);
    }
}

TEST(UpRightLinkFlow, AnAnimatedLinkIsDrawnWithTheGapOfItsPhase)
{
    CFODataModel page;
    page.SetDesignMode(FALSE);
    UrTimerCanvas canvas;
    UrRef<CFOUpRightLinkShape> link(UrNew<CFOUpRightLinkShape>({CPoint(10, 50), CPoint(150, 50), CPoint(150, 120)}));
    link->SetModel(&page);
    link->SetView(&canvas);
    link->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
    link->SetPropInt(P_ID_LINE_WIDTH, 3);
    CRecordingDC first(200, 200);
    // The first draw starts the timer; the phase moves only when the ticks below arrive.
    link->OnDraw(&first);
    ASSERT_EQ(canvas.started.size(), 1u);
    // Along the first run from x 10, per phase: ink and gap at chosen x.
    struct Case {
        int nSteps;  // timer ticks before the drawing
        int nPhase;
        std::vector<int> ink, gap;
    } cases[] = {
        // (0, 6, 30, 0): a gap of 6, then 30 of line.
        {1, 0, {16, 45, 52}, {10, 15, 46, 51}},
        // (15, 6, 15, 0): 15 of line, the gap, 15 more.
        {5, 5, {10, 24, 31}, {25, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPhase);
        // The link is kept between the cases, so the ticks add up: one takes the phase from -1 to
        // 0, and five more take it to 5.
        for (int i = 0; i < c.nSteps; ++i)
            link->OnTimer(canvas.started[0]);
        ASSERT_EQ(link->GetAnimationPhase(), c.nPhase);
        // A fresh white image per phase, so that ink from the previous phase cannot fill the gap.
        CImageDC dc(200, 200);
        dc.FillSolidRect(0, 0, 200, 200, 0xFFFFFF);
        link->OnDraw(&dc);
        dc.Flush();
        const QImage* pImage = dc.GetImage();
        for (int x : c.ink)
            EXPECT_NE(pImage->pixel(x, 50), qRgb(255, 255, 255)) << x;
        for (int x : c.gap)
            EXPECT_EQ(pImage->pixel(x, 50), qRgb(255, 255, 255)) << x;
        // The flow pen keeps the line's width.
        EXPECT_NE(pImage->pixel(20, 51), qRgb(255, 255, 255));
    }
    link->SetView(nullptr);
    link->SetModel(nullptr);
}

TEST(UpRightLinkFlow, ARefusedTimerIsAskedAgainAndALinkWithoutRoomStopsWithoutARedraw)
{
    CFODataModel page;
    page.SetDesignMode(FALSE);
    UrTimerCanvas canvas;
    UrRef<CFOUpRightLinkShape> link(UrNew<CFOUpRightLinkShape>({CPoint(0, 0), CPoint(100, 0), CPoint(100, 60)}));
    link->SetModel(&page);
    link->SetView(&canvas);
    link->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
    CRecordingDC dc(200, 200);
    // The canvas answers the first request with id 0, which means no timer. The link must keep -1
    // and not take 0 for an id, so that the next draw asks again.
    canvas.nRefusals = 1;
    link->OnDraw(&dc);
    EXPECT_EQ(link->GetTimerId(), -1);
    link->OnDraw(&dc);
    ASSERT_EQ(canvas.started.size(), 1u);
    EXPECT_EQ(link->GetTimerId(), static_cast<int>(canvas.started[0]));
    // Another timer's tick leaves the phase; the link's own steps it.
    link->OnTimer(canvas.started[0] + 1);
    // Ids are compared on each tick, so a tick meant for another shape does not move this link's
    // phase.
    EXPECT_EQ(link->GetAnimationPhase(), -1);
    link->OnTimer(canvas.started[0]);
    EXPECT_EQ(link->GetAnimationPhase(), 0);
    // With auto start off, drawing neither stops nor starts the timer, even in design mode.
    link->SetPropBool(P_ID_GAUGE_AUTO_START, FALSE);
    page.SetDesignMode(TRUE);
    link->OnDraw(&dc);
    EXPECT_TRUE(canvas.stopped.empty());
    EXPECT_EQ(link->GetAnimationPhase(), 0);
    page.SetDesignMode(FALSE);
    // Auto start is on again in run mode, so the lack of room is the one reason left for the timer
    // to stop.
    link->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
    // Shrunk to 8 high (6 once shrunk by one): the timer stops and the phase is reset, and no
    // redraw is asked for.
    const POINT low[3] = {{0, 0}, {100, 0}, {100, 8}};
    link->SetPointsAndPorts(low, 3, nullptr, nullptr);
    link->UpdateBounds();
    // Taken after the path has changed, so that redraws asked for by the change itself are not
    // counted against the draw.
    const int nInvalidates = canvas.nInvalidates;
    link->OnDraw(&dc);
    EXPECT_EQ(canvas.stopped, canvas.started);
    EXPECT_EQ(link->GetTimerId(), -1);
    EXPECT_EQ(link->GetAnimationPhase(), -1);
    EXPECT_EQ(canvas.nInvalidates, nInvalidates);
    link->SetView(nullptr);
    link->SetModel(nullptr);
}

// --- Turn-corner links

TEST(TurnCornerLink, TidyingDropsDoublesAndSquaresDiagonals)
{
    // Traces of the less plain cases: a doubled point within a straight run goes entirely, as the
    // run does not need it; a last diagonal from (0,50) to (80,90) gets the corner (80,50). In a
    // diagonal step (30,40) to (60,70), a vertical next segment gives (60,40) and a horizontal one
    // gives (30,70).
    struct Case {
        const char* name;
        UrPoints path;
        const char* result;
    } cases[] = {
        {"doubled first point", {CPoint(0, 0), CPoint(0, 0), CPoint(0, 50), CPoint(80, 50)}, "(0,0)(0,50)(80,50)"},
        {"a double in a run",
         {CPoint(0, 0), CPoint(0, 20), CPoint(0, 20), CPoint(0, 50), CPoint(80, 50)},
         "(0,0)(0,50)(80,50)"},
        {"a triple in a run",
         {CPoint(0, 0), CPoint(0, 10), CPoint(0, 20), CPoint(0, 20), CPoint(0, 20), CPoint(0, 50), CPoint(80, 50)},
         "(0,0)(0,10)(0,50)(80,50)"},
        {"a diagonal squared", {CPoint(0, 0), CPoint(0, 50), CPoint(80, 90)}, "(0,0)(0,50)(80,50)(80,90)"},
        {"a diagonal step between middle points",
         {CPoint(0, 0), CPoint(0, 40), CPoint(30, 40), CPoint(60, 70), CPoint(60, 100), CPoint(90, 100)},
         "(0,0)(0,40)(30,40)(60,40)(60,100)(90,100)"},
        {"a diagonal first segment is kept", {CPoint(0, 0), CPoint(30, 40), CPoint(30, 90)}, "(0,0)(30,40)(30,90)"},
        {"two points are never tidied", {CPoint(0, 0), CPoint(0, 0)}, "(0,0)(0,0)"},
        {"three points get no end cleanup", {CPoint(0, 0), CPoint(0, 50), CPoint(0, 50)}, "(0,0)(0,50)(0,50)"},
        {"a doubled last point past the scan", {CPoint(0, 0), CPoint(0, 50), CPoint(80, 50), CPoint(80, 50)},
         "(0,0)(0,50)(80,50)"},
        {"a diagonal step whose next segment is horizontal",
         {CPoint(0, 0), CPoint(0, 40), CPoint(30, 40), CPoint(60, 70), CPoint(90, 70), CPoint(90, 100)},
         "(0,0)(0,40)(30,40)(30,70)(90,70)(90,100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built raw, so that no routing has cleaned the path before TidyPath sees it.
        UrRef<CFOTurnCornerLinkShape> link(UrNewRaw<CFOTurnCornerLinkShape>(c.path));
        link->TidyPath();
        EXPECT_EQ(UrText(UrPointsOf(link.get())), c.result);
    }
}

// Index n names the segment that ends at point n. Index 2 is the vertical one from (50,0) to
// (50,80), and a move by (15,9) shifts both of its points to x 65. Index 0 has no segment before
// it and is refused, as is 4, one past the last point.
TEST(TurnCornerLink, SegmentMovesGoAcrossTheSegmentAndRefuseIndexZero)
{
    const UrPoints path{CPoint(0, 0), CPoint(50, 0), CPoint(50, 80), CPoint(120, 80)};
    struct Case {
        const char* name;
        int nIndex, dx, dy;
        BOOL bMoved;
        const char* result;
    } cases[] = {
        {"vertical segment ignores dy", 2, 15, 9, TRUE, "(0,0)(65,0)(65,80)(120,80)"},
        {"horizontal segment ignores dx", 3, 15, 9, TRUE, "(0,0)(50,0)(50,89)(120,89)"},
        {"index 0 names no segment", 0, 15, 9, FALSE, "(0,0)(50,0)(50,80)(120,80)"},
        {"past the points", 4, 15, 9, FALSE, "(0,0)(50,0)(50,80)(120,80)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UrRef<CFOTurnCornerLinkShape> link(UrNew<CFOTurnCornerLinkShape>(path));
        EXPECT_EQ(link->MoveSegment(c.nIndex, c.dx, c.dy), c.bMoved);
        EXPECT_EQ(UrText(UrPointsOf(link.get())), c.result);
        // The tracking copy is reset before each tracked move, so that the offsets do not add up.
        link->ResetTrackPoints();
        EXPECT_EQ(link->TrackSegmentPoints(c.nIndex, c.dx, c.dy), c.bMoved);
        link->ResetTrackPoints();
        link->SetAutoLayoutState(1);
        link->TrackSegment(c.nIndex, c.dx, c.dy);
        EXPECT_EQ(link->GetAutoLayoutState(), 1);
    }
    // The page commits the move with auto route off and puts the flag back.
    CFODataModel page;
    UrRef<CFOTurnCornerLinkShape> link(UrNew<CFOTurnCornerLinkShape>(path));
    link->SetAutoLayoutState(1);
    // Cleared first, so that the flag found afterwards comes from the move.
    page.SetModifiedFlag(FALSE);
    EXPECT_TRUE(page.MoveLinkSegment(link.get(), 2, 15, 0));
    EXPECT_EQ(UrText(UrPointsOf(link.get())), "(0,0)(65,0)(65,80)(120,80)");
    EXPECT_EQ(link->GetAutoLayoutState(), 1);
    EXPECT_TRUE(page.IsModified());
    // An up-right link that is not a turn-corner link is refused by the page.
    UrRef<CFOUpRightLinkShape> plain(UrNew<CFOUpRightLinkShape>(path));
    EXPECT_FALSE(page.MoveLinkSegment(plain.get(), 2, 15, 0));
}

// A re-route tidies the path, and a path with a diagonal step is routed again before it is
// drawn, by both classes.
TEST(TurnCornerLink, RoutingAndDrawingLeaveTheCornersSquare)
{
    // Built raw, so the doubled point is still there when the route is recalculated.
    UrRef<CFOTurnCornerLinkShape> doubled(UrNewRaw<CFOTurnCornerLinkShape>(
        {CPoint(0, 0), CPoint(0, 20), CPoint(0, 20), CPoint(0, 50), CPoint(80, 50)}));
    doubled->RecalcRoute();
    EXPECT_EQ(UrText(UrPointsOf(doubled.get())), "(0,0)(0,50)(80,50)");
    const UrPoints diagonal{CPoint(0, 0), CPoint(0, 50), CPoint(80, 90)};
    UrRef<CFOTurnCornerLinkShape> flat(UrNewRaw<CFOTurnCornerLinkShape>(diagonal));
    UrRef<CFORoundTurnCornerLinkShape> raised(UrNewRaw<CFORoundTurnCornerLinkShape>(diagonal));
    CRecordingDC dc(200, 200);
    // Drawing changes the points here: the flat and the 3D path both route the link again when
    // they meet a diagonal step, and the two ends stay.
    flat->OnDrawFlat(&dc);
    raised->OnDraw3d(&dc);
    for (CFOTurnCornerLinkShape* p : {flat.get(), static_cast<CFOTurnCornerLinkShape*>(raised.get())}) {
        SCOPED_TRACE(UrText(UrPointsOf(p)));
        EXPECT_TRUE(p->IsOrthogonalPath());
        EXPECT_EQ(p->GetPoint(0), CPoint(0, 0));
        EXPECT_EQ(p->GetPoint(p->GetPointCount() - 1), CPoint(80, 90));
    }
}

TEST(TurnCornerLink, PageMovesAPointWithAutoRouteOffAndSquaresTheCorners)
{
    const UrPoints path{CPoint(0, 0), CPoint(50, 0), CPoint(50, 80), CPoint(120, 80)};
    CFODataModel page;
    UrRef<CFOTurnCornerLinkShape> link(UrNew<CFOTurnCornerLinkShape>(path));
    link->SetAutoLayoutState(1);
    page.SetModifiedFlag(FALSE);
    // The page call takes the new position and not an offset: point 2 goes from (50,80) to
    // (70,80), and point 1 follows to x 70.
    EXPECT_TRUE(page.MoveLinkPoint(link.get(), 2, 70, 80));
    EXPECT_EQ(UrText(UrPointsOf(link.get())), "(0,0)(70,0)(70,80)(120,80)");
    EXPECT_TRUE(link->IsOrthogonalPath());
    EXPECT_EQ(link->GetAutoLayoutState(), 1);
    EXPECT_TRUE(page.IsModified());
    // Links of other kinds and points outside the route are refused.
    EXPECT_FALSE(page.MoveLinkPoint(link.get(), 9, 70, 80));
    UrRef<CFOUpRightLinkShape> plain(UrNew<CFOUpRightLinkShape>(path));
    EXPECT_FALSE(page.MoveLinkPoint(plain.get(), 2, 70, 80));
}

TEST(TurnCornerLink, SegmentHandlesAndSnapping)
{
    UrRef<CFOTurnCornerLinkShape> link(
        UrNew<CFOTurnCornerLinkShape>({CPoint(0, 0), CPoint(51, 0), CPoint(51, 80), CPoint(120, 80)}));
    CFOShapeHandleList handles;
    link->AddSegmentHandles(&handles);
    // One handle per segment, set at its middle. Halves round up, so 0 to 51 gives 26.
    ASSERT_EQ(handles.GetHandleCount(), 3);
    EXPECT_EQ(handles.GetHandle(0)->GetPoint(), CPoint(26, 0));
    EXPECT_EQ(handles.GetHandle(1)->GetPoint(), CPoint(51, 40));
    // Counted from 0 here, so 1 is the vertical segment. DragSegment below counts from 1 and calls
    // the same segment 2.
    EXPECT_TRUE(link->IsHorizontalSegment(0));
    EXPECT_FALSE(link->IsHorizontalSegment(1));
    // Half a handle is the snapping distance. It must be above 0, or the points below would lie on
    // the target and prove nothing.
    const int nTol = link->GetHandleSize() / 2;
    ASSERT_GT(nTol, 0);
    CPoint result(9, 9);
    // Dragging the vertical segment (handle index 2) near the x of the last point.
    link->DragSegment(result, CPoint(120 - nTol, 40), 2);
    // The result is the dragged position minus the line it snaps to: 120 - nTol less 120 gives
    // -nTol. The other axis stays 0.
    EXPECT_EQ(result, CPoint(-nTol, 0));
    // Dragging the last segment (index 3) near the first point's y.
    link->DragSegment(result, CPoint(60, nTol), 3);
    EXPECT_EQ(result, CPoint(0, nTol));
    // More than half a handle from both neighbours.
    link->DragSegment(result, CPoint(90, 40), 2);
    // The result is written even when nothing is near, so an earlier value is not left in it.
    EXPECT_EQ(result, CPoint(0, 0));
}

// Snapping looks at the start of the parallel segment two back (both axes at the first point)
// and at the start of the one two ahead (both axes at the last point), each only across the
// segment's direction otherwise.
TEST(TurnCornerLink, SnappingTestsTheBendsTwoSegmentsBackAndAhead)
{
    UrRef<CFOTurnCornerLinkShape> link(UrNew<CFOTurnCornerLinkShape>(
        {CPoint(0, 0), CPoint(40, 0), CPoint(40, 60), CPoint(100, 60), CPoint(100, 120), CPoint(160, 120)}));
    // Handle n is the segment ending at point n. It is tested against point n - 3, the start of
    // the segment two back, and point n + 1, the start of the one two ahead. For handle 4 these
    // are (40,0) and the last point, (160,120).
    const int t = link->GetHandleSize() / 2;
    ASSERT_GT(t, 1);
    struct Case {
        const char* name;
        CPoint point;
        int nHandle;
        CPoint result;
    } cases[] = {
        {"no bend two back: the first point's y", CPoint(40, t), 2, CPoint(0, t)},
        {"the vertical run ahead: its x", CPoint(100 - t, 30), 2, CPoint(-t, 0)},
        {"the first point two back: its y", CPoint(70, t), 3, CPoint(0, t)},
        {"the horizontal run ahead: its y", CPoint(70, 120 - t), 3, CPoint(0, -t)},
        {"the horizontal run ahead: not its x", CPoint(100 - t, 90), 3, CPoint(0, 0)},
        {"the vertical run back: its x", CPoint(40 + t, 90), 4, CPoint(t, 0)},
        {"the vertical run back: not its y", CPoint(70, t), 4, CPoint(0, 0)},
        {"the last point ahead: its x", CPoint(160 - t, 90), 4, CPoint(-t, 0)},
        {"the last point ahead: its y", CPoint(70, 120 + t), 4, CPoint(0, t)},
        {"the horizontal run back: its y", CPoint(130, 60 + t), 5, CPoint(0, t)},
        {"the horizontal run back: not its x", CPoint(40 + t, 90), 5, CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value no case expects, so a result left unwritten would fail the comparison.
        CPoint result(99, 99);
        link->DragSegment(result, c.point, c.nHandle);
        EXPECT_EQ(result, c.result);
    }
}

// Tracking an inner segment directly leaves auto route off; the last two segments keep it.
TEST(TurnCornerLink, TrackingAnInnerSegmentClearsAutoRoute)
{
    // On the four-point path, segment 1 clears the flag, while 2 and 3 leave it at 1. The indices
    // 0 and 4 name no segment, so they are refused and the flag is not touched.
    const struct {
        int nIndex;
        BOOL bMoved;
        int nAutoRoute;
    } cases[] = {{1, TRUE, 0}, {2, TRUE, 1}, {3, TRUE, 1}, {0, FALSE, 1}, {4, FALSE, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nIndex);
        UrRef<CFOTurnCornerLinkShape> link(UrNew<CFOTurnCornerLinkShape>(kBent));
        link->ResetTrackPoints();
        link->SetAutoLayoutState(1);
        EXPECT_EQ(link->TrackSegmentPoints(c.nIndex, 7, 9), c.bMoved);
        EXPECT_EQ(link->GetAutoLayoutState(), c.nAutoRoute);
    }
    // An index past the points is brought onto the last segment.
    UrRef<CFOTurnCornerLinkShape> link(UrNew<CFOTurnCornerLinkShape>(kBent));
    link->ResetTrackPoints();
    // TrackSegment brings the index into range first, so 10 becomes 3 and the last segment moves
    // down by 9. TrackSegmentPoints, called directly above, refuses an index past the points.
    EXPECT_TRUE(link->TrackSegment(10, 0, 9));
    EXPECT_EQ(UrText(UrTrackOf(link.get())), "(0,0)(50,0)(50,89)(120,89)");
}

TEST(TurnCornerLink, TheCanvasReachesItThroughTheCornerLinkHook)
{
    UrRef<CFOTurnCornerLinkShape> link(UrNew<CFOTurnCornerLinkShape>(kBent));
    // Starts from a general shape pointer, as a caller that knows nothing of the link class would,
    // and crosses over to the hook interface at run time.
    auto* pOps = dynamic_cast<FOCornerLinkOps*>(static_cast<CFODrawShape*>(link.get()));
    ASSERT_NE(pOps, nullptr);
    EXPECT_TRUE(pOps->IsTurnCornerLink());
    EXPECT_TRUE(pOps->IsHorizontalSegment(2));
    EXPECT_FALSE(pOps->IsHorizontalSegment(1));
    // A rounded link keeps its path as moved (no tidying).
    UrRef<CFORoundTurnCornerLinkShape> round(
        UrNew<CFORoundTurnCornerLinkShape>({CPoint(0, 0), CPoint(50, 0), CPoint(50, 80), CPoint(120, 80)}));
    // Moving the vertical segment by -50 puts point 1 on the start point. The rounded link keeps
    // the doubled (0,0), while the plain one below tidies it away and is left with three points.
    round->MoveSegment(2, -50, 0);
    EXPECT_EQ(UrText(UrPointsOf(round.get())), "(0,0)(0,0)(0,80)(120,80)");
    UrRef<CFOTurnCornerLinkShape> plain(
        UrNew<CFOTurnCornerLinkShape>({CPoint(0, 0), CPoint(50, 0), CPoint(50, 80), CPoint(120, 80)}));
    plain->MoveSegment(2, -50, 0);
    EXPECT_EQ(UrText(UrPointsOf(plain.get())), "(0,0)(0,80)(120,80)");
}
