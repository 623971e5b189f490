// The group shape: copies whose links run between the copied ports, numbering, its record in old
// and new formats, events handed to every child under the pointer, and moves and turns.
#include "archive_bytes.h"
#include "coll.h"
#include "dc.h"
#include "links/folinkshape.h"
#include "page/fofactory.h"
#include "page/foportlinks.h"
#include "ports/fogroupshape.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "../support/archive_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A box that notes the presses it receives.
class GroupNotingBox : public CFODrawPortsShape {
public:
    // The corners go in as top left, top right, bottom right, bottom left, so point 0 is the
    // top-left corner and points 1 and 3 give width and height; the tests below read the corners
    // by these indices. Bounds are brought up to date once the points are set.
    GroupNotingBox(const CRect& rc, std::vector<std::string>* pLog, std::string strName)
        : m_pLog(pLog), m_strName(std::move(strName))
    {
        FOPPointList points;
        points.Add(CPoint(rc.left, rc.top));
        points.Add(CPoint(rc.right, rc.top));
        points.Add(CPoint(rc.right, rc.bottom));
        points.Add(CPoint(rc.left, rc.bottom));
        CreateFromPoints(points);
        UpdateBounds();
    }
    void OnLButtonDown(UINT, const CPoint&) override
    {
        // GroupBox passes no log, so a press on such a box is dropped rather than written through
        // a null pointer.
        if (m_pLog)
            m_pLog->push_back(m_strName);
    }

private:
    // Not owned: it points at a vector local to the test, which therefore has to outlive the box.
    // The tests declare the log before the group and release the group before the log goes out of
    // scope.
    std::vector<std::string>* m_pLog;
    std::string m_strName;
};

// Returns the box without a reference for the caller: the tests hand it to a group and never
// release it themselves. The port position uses the same coordinates as the rectangle and is not
// relative to it, so for the box (60,0)-(80,20) the point (60,10) lies in the middle of the left
// edge.
CFODrawPortsShape* GroupBox(const CRect& rc, const CPoint* pPort = nullptr)
{
    auto* p = new GroupNotingBox(rc, nullptr, std::string());
    if (pPort) {
        auto* pPortShape = new CFOPortShape;
        // Init gives the port its place and its owner; AddPort then puts it in the box's own list,
        // where GroupPortOf looks it up by number.
        pPortShape->Init(pPort->x, pPort->y, p);
        p->AddPort(pPortShape);
    }
    return p;
}

// Plain boxes for records: a class the archive knows.
CFODrawPortsShape* GroupPlainBox(const CRect& rc)
{
    auto* p = new CFODrawPortsShape;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    p->CreateFromPoints(points);
    p->UpdateBounds();
    return p;
}

// p must be a port-bearing shape, since the result of the cast is used directly. The first port
// added has number 0, in an original as well as in its copy.
CFODrawShape* GroupPortOf(CFODrawShape* p) { return dynamic_cast<CFODrawPortsShape*>(p)->PortFromNumber(0); }

// Lays a two-point link on the current points of both ports and ties it in both directions: the
// link knows its ports, and each port lists the link. Both directions matter, because a moved port
// drags the links in its list, while a copy has to find the new ports from the ends the link
// holds.
CFOLinkShape* GroupLink(CFODrawShape* pFrom, CFODrawShape* pTo)
{
    auto* pLink = new CFOLinkShape;
    const POINT raw[2] = {FOAsPort(pFrom)->GetPortPoint(), FOAsPort(pTo)->GetPortPoint()};
    pLink->SetPointsAndPorts(raw, 2, nullptr, nullptr);
    pLink->SetStartPort(pFrom);
    FOAsPort(pFrom)->AddLink(pLink);
    pLink->SetEndPort(pTo);
    FOAsPort(pTo)->AddLink(pLink);
    return pLink;
}

// The caller holds one reference and ends with Release. A group meant to be nested is made with
// plain new instead and left to the group it is added to.
CFOGroupShape* GroupNew()
{
    auto* p = new CFOGroupShape;
    p->AddRef();
    return p;
}

// Serialize is called directly, so the bytes hold the group's own fields without the class header
// that WriteObject would put in front; they must be read back by a direct Serialize too.
std::vector<BYTE> GroupRecord(CFOGroupShape* p)
{
    return StoreBytes([p](CArchive& ar) { p->Serialize(ar); });
}

}  // namespace

TEST(PortsGroup, TheFactoryMakesAGroupThatShowsNoLabel)
{
    CFODrawShape* p = FONewShapeOfType(CFOGroupShape::kTypeId);
    ASSERT_TRUE(dynamic_cast<CFOGroupShape*>(p));
    // The factory hands the shape over without a reference for the caller; this one is given back
    // by the Release at the end.
    p->AddRef();
    // Starts as TRUE, so a call that left the variable untouched would fail the check.
    BOOL bShow = TRUE;
    p->GetPropBool(bShow, P_ID_LABEL_SHOW);
    EXPECT_FALSE(bShow);
    EXPECT_TRUE(p->HasFrameHandles());
    p->Release();
}

TEST(PortsGroup, CopiedLinksEndOnTheCopiedPorts)
{
    CFOGroupShape* pGroup = GroupNew();
    // The middle of a's right edge and the middle of b's left edge, so the link runs from (20,10)
    // to (60,10).
    const CPoint ptA(20, 10), ptB(60, 10);
    CFODrawPortsShape* a = GroupBox(CRect(0, 0, 20, 20), &ptA);
    CFODrawPortsShape* b = GroupBox(CRect(60, 0, 80, 20), &ptB);
    pGroup->AddChild(a);
    pGroup->AddChild(b);
    // The link goes in last, and the copy keeps the order of the children: 0 and 1 are the boxes,
    // 2 is the link.
    pGroup->AddChild(GroupLink(GroupPortOf(a), GroupPortOf(b)));

    auto* pCopy = dynamic_cast<CFOGroupShape*>(pGroup->Copy());
    ASSERT_TRUE(pCopy);
    pCopy->AddRef();
    ASSERT_EQ(pCopy->GetChildCount(), 3);
    FOLinkOps* pLink = FOAsLink(pCopy->GetChildAt(2));
    ASSERT_TRUE(pLink);
    CFODrawShape* pPortA = GroupPortOf(pCopy->GetChildAt(0));
    CFODrawShape* pPortB = GroupPortOf(pCopy->GetChildAt(1));
    // Without this check a copy that shared the original's ports would pass the two comparisons
    // that follow.
    EXPECT_NE(pPortA, GroupPortOf(a));
    EXPECT_EQ(pLink->GetStartPort(), pPortA);
    EXPECT_EQ(pLink->GetEndPort(), pPortB);
    EXPECT_TRUE(FOAsPort(pPortA)->HasLink(pCopy->GetChildAt(2)));
    // A copied link that also registered with the original port would raise this to 2.
    EXPECT_EQ(FOAsPort(GroupPortOf(a))->GetLinkCount(), 1);
    EXPECT_TRUE(pCopy->HasFrameHandles());

    // Moving a copied box drags the copied link's end, not the original's.
    pCopy->GetChildAt(1)->OffsetPosition(0, 30);
    // Point 1 is the end at b's port: (60,10) moved by (0,30) gives (60,40).
    EXPECT_EQ(CPoint(pCopy->GetChildAt(2)->GetPointArray()[1]), CPoint(60, 40));
    EXPECT_EQ(CPoint(pGroup->GetChildAt(2)->GetPointArray()[1]), CPoint(60, 10));
    pCopy->Release();
    pGroup->Release();
}

TEST(PortsGroup, NumbersRunDepthFirstThroughNestedGroups)
{
    CFOGroupShape* pOuter = GroupNew();
    auto* pInner = new CFOGroupShape;
    CFODrawShape* a = GroupBox(CRect(0, 0, 10, 10));
    CFODrawShape* b = GroupBox(CRect(20, 0, 30, 10));
    CFODrawShape* c = GroupBox(CRect(40, 0, 50, 10));
    CFODrawShape* d = GroupBox(CRect(60, 0, 70, 10));
    pInner->AddChild(b);
    pInner->AddChild(c);
    pOuter->AddChild(a);
    pOuter->AddChild(pInner);
    pOuter->AddChild(d);
    // A group takes its number before its children, and a nested group is finished before the next
    // sibling: outer 5, a 6, inner 7, b 8, c 9, d 10. The order in which children were added
    // counts, not the order in which they were created.
    pOuter->SetObjectNumber(5);
    std::vector<int> numbers;
    // The casts give the braced list one element type; it could not be deduced from a mix of group
    // and shape pointers.
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(pOuter), a, static_cast<CFODrawShape*>(pInner), b, c, d})
        numbers.push_back(p->GetObjectNumber());
    EXPECT_EQ(numbers, (std::vector<int>{5, 6, 7, 8, 9, 10}));

    // Nested groups are searched; a plain nested composite is not.
    auto* pPlain = new CFOCompositeShape;
    CFODrawShape* e = GroupBox(CRect(80, 0, 90, 10));
    pPlain->AddChild(e);
    pInner->AddChild(pPlain);
    EXPECT_TRUE(pOuter->HasChild(c));
    EXPECT_FALSE(pOuter->HasChild(e));
    pOuter->Release();
}

TEST(PortsGroup, DeepValuesReachNestedGroupsButNotIntoPlainComposites)
{
    CFOGroupShape* pOuter = GroupNew();
    auto* pInner = new CFOGroupShape;
    auto* pPlain = new CFOCompositeShape;
    CFODrawShape* a = GroupBox(CRect(0, 0, 10, 10));
    CFODrawShape* b = GroupBox(CRect(20, 0, 30, 10));
    pInner->AddChild(a);
    pPlain->AddChild(b);
    pOuter->AddChild(pInner);
    pOuter->AddChild(pPlain);
    FOPPropertyValue value;
    value.SetString(CString(u"deep"));
    pOuter->SetPropValueDeep(P_ID_ID2, value);
    struct Case {
        CFODrawShape* p;
        bool bSet;
    };
    // The plain composite is a child of a group and so takes the value itself, but it does not
    // hand it on, which leaves its child b without it.
    for (const Case& c : {Case{pOuter, true}, Case{pInner, true}, Case{a, true}, Case{pPlain, true}, Case{b, false}}) {
        CString str;
        c.p->GetPropString(str, P_ID_ID2);
        EXPECT_EQ(str == CString(u"deep"), c.bSet);
    }
    pOuter->Release();
}

TEST(PortsGroup, RecordsReloadByteIdenticalAndOldOnesSkipTheirRectangle)
{
    CFOGroupShape* pSource = GroupNew();
    pSource->AddChild(GroupPlainBox(CRect(10, 20, 50, 60)));
    pSource->AddChild(GroupPlainBox(CRect(70, 20, 90, 40)));
    // A key with four different bytes is easy to find in the record; the search below relies on
    // it.
    pSource->SetShapeKey(0x11223344);
    const std::vector<BYTE> bytes = GroupRecord(pSource);

    CFOGroupShape* pLoaded = GroupNew();
    LoadBytes(bytes, [&](CArchive& ar) { pLoaded->Serialize(ar); });
    ASSERT_EQ(pLoaded->GetChildCount(), 2);
    EXPECT_EQ(pLoaded->GetChildAt(0)->GetParentShape(), pLoaded);
    // Comparing whole records also covers stored fields that no getter in this test reads.
    EXPECT_EQ(GroupRecord(pLoaded), bytes);
    pLoaded->Release();

    // Format 18: no shape key, 16 bytes after the children; what follows is read next.
    std::vector<BYTE> old = bytes;
    // The format number 29 followed directly by the key, both with the low byte first. Matching
    // all eight bytes makes it unlikely that another 29 in the record is taken for the format.
    const BYTE head[8] = {29, 0, 0, 0, 0x44, 0x33, 0x22, 0x11};
    auto at = std::search(old.begin(), old.end(), std::begin(head), std::end(head));
    ASSERT_NE(at, old.end());
    *at = 18;
    // The key lies right behind the four bytes of the format number, and changing the lowest byte
    // of that number was enough because both formats are below 256.
    old.erase(at + 4, at + 8);
    // If the reader did not skip these bytes, nAfter would come out as 0xEEEEEEEE instead of the
    // 0x12345678 appended behind them.
    old.insert(old.end(), 16, BYTE(0xEE));
    const BYTE tail[4] = {0x78, 0x56, 0x34, 0x12};
    old.insert(old.end(), std::begin(tail), std::end(tail));
    CFOGroupShape* pOld = GroupNew();
    LONG nAfter = 0;
    LoadBytes(old, [&](CArchive& ar) {
        pOld->Serialize(ar);
        ar >> nAfter;
    });
    EXPECT_EQ(pOld->GetStoredFormat(), 18);
    EXPECT_EQ(pOld->GetChildCount(), 2);
    EXPECT_EQ(nAfter, 0x12345678);
    pOld->Release();
    pSource->Release();
}

// The kind of damage is the parameter, so each kind runs and reports as a test of its own.
class PortsGroupDamage : public testing::TestWithParam<damage::Kind> {};

TEST_P(PortsGroupDamage, DamagedRecordsAreReadOrRefused)
{
    CFOGroupShape* pSource = GroupNew();
    pSource->AddChild(GroupPlainBox(CRect(10, 20, 50, 60)));
    // The nested group puts a record with children of its own inside the outer one, so the damage
    // also falls on the inner child list.
    auto* pInner = new CFOGroupShape;
    pInner->AddChild(GroupPlainBox(CRect(0, 0, 5, 5)));
    pSource->AddChild(pInner);
    const std::vector<BYTE> good = GroupRecord(pSource);
    pSource->Release();
    damage::Sweep(
        [](const std::vector<BYTE>& bytes) {
            CFOGroupShape* p = GroupNew();
            try {
                LoadBytes(bytes, [p](CArchive& ar) { p->Serialize(ar); });
            } catch (...) {
                // GroupNew took a reference, so a refused record has to give it back before the
                // exception goes on to the sweep; otherwise each refusal would leave a group
                // behind.
                p->Release();
                throw;
            }
            p->Release();
            return TRUE;
        },
        good, GetParam(), 89, 120);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PortsGroupDamage,
                         testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                         damage::Kind::kBodyWords));

TEST(PortsGroup, PressesReachEveryChildUnderThePointerTopMostFirst)
{
    std::vector<std::string> log;
    CFOGroupShape* pGroup = GroupNew();
    pGroup->AddChild(new GroupNotingBox(CRect(0, 0, 60, 60), &log, "bottom"));
    pGroup->AddChild(new GroupNotingBox(CRect(30, 30, 90, 90), &log, "top"));
    pGroup->AddChild(new GroupNotingBox(CRect(200, 200, 210, 210), &log, "away"));
    // The point lies in the overlap (30,30)-(60,60) of the first two boxes and outside the third.
    // The child added later is on top and hears of the press first.
    pGroup->OnLButtonDown(0, CPoint(45, 45));
    EXPECT_EQ(log, (std::vector<std::string>{"top", "bottom"}));
    log.clear();
    // Inside the group's overall extent, which reaches from (0,0) to (210,210), yet on none of the
    // children: the extent alone must not be enough to pass a press on.
    pGroup->OnLButtonDown(0, CPoint(150, 10));
    EXPECT_TRUE(log.empty());
    pGroup->Release();
}

TEST(PortsGroup, MovesAndTurnsCarryTheChildren)
{
    CFOGroupShape* pGroup = GroupNew();
    CFODrawShape* a = GroupBox(CRect(0, 0, 20, 20));
    CFODrawShape* b = GroupBox(CRect(40, 0, 60, 20));
    pGroup->AddChild(a);
    pGroup->AddChild(b);
    // Set on the group alone, the protection governs the children as well: of the offset (15,25)
    // they receive only the 25.
    pGroup->SetPropBool(P_ID_XPOSPROTECT, TRUE);
    pGroup->OffsetPosition(15, 25);
    EXPECT_EQ(CPoint(a->GetPointArray()[0]), CPoint(0, 25));
    EXPECT_EQ(CPoint(b->GetPointArray()[0]), CPoint(40, 25));
    pGroup->SetPropBool(P_ID_XPOSPROTECT, FALSE);

    // A child without frame handles keeps its place when the group turns.
    a->SetFrameHandles(TRUE);
    b->SetFrameHandles(FALSE);
    const CPoint ptA(a->GetPointArray()[0]), ptB(b->GetPointArray()[0]);
    // After the move the boxes span (0,25)-(60,45), so (30,35) is the middle of both together and
    // no corner of either box.
    pGroup->RotateAround(900, 30, 35);
    EXPECT_NE(CPoint(a->GetPointArray()[0]), ptA);
    EXPECT_EQ(CPoint(b->GetPointArray()[0]), ptB);
    pGroup->Release();
}

TEST(PortsGroup, HiddenChildrenCountInTheRectanglesButNotInTheOutline)
{
    CFOGroupShape* pGroup = GroupNew();
    CFODrawShape* a = GroupBox(CRect(0, 0, 20, 20));
    CFODrawShape* b = GroupBox(CRect(100, 100, 120, 120));
    pGroup->AddChild(a);
    pGroup->AddChild(b);
    b->SetPropBool(P_ID_VISIBLE, FALSE);
    pGroup->UpdateBounds();
    CRect rc;
    pGroup->GetCurrentPointsRect(rc);
    // The hidden box still sets the right edge here, while the area tested next leaves it out:
    // (110,110) is the middle of b and (10,10) the middle of a.
    EXPECT_EQ(rc.right, b->GetNormalRect().right);
    EXPECT_FALSE(pGroup->GetArea()->HitTest(110, 110, 1));
    EXPECT_TRUE(pGroup->GetArea()->HitTest(10, 10, 1));
    // The returned rectangle is not used; what matters is the group's own points afterwards, of
    // which number 2 is the bottom-right corner.
    pGroup->GetPointsBoundRect();
    EXPECT_GE(pGroup->GetPointArray()[2].x, 120);

    CFOGroupShape* pEmpty = GroupNew();
    // rc still holds the filled group's rectangle, so an empty result shows that the call really
    // wrote to it.
    pEmpty->GetCurrentPointsRect(rc);
    EXPECT_TRUE(rc.IsRectEmpty());
    pEmpty->GetTrackBoundRect(rc);
    EXPECT_TRUE(rc.IsRectEmpty());
    pEmpty->Release();
    pGroup->Release();
}


// Fitting into a rectangle (the position command): an empty one changes nothing, another moves
// and scales the children with the group's frame.
TEST(PortsGroup, FittingIntoARectangleMovesAndScalesTheChildren)
{
    CFOGroupShape* pGroup = GroupNew();
    CFODrawShape* a = GroupBox(CRect(0, 0, 100, 100));
    pGroup->AddChild(a);
    const CRect rcStart = pGroup->GetBoundRect();
    // The targets are built from the group's own bounds, which need not equal the child's 100
    // units; w and 2 * w therefore scale by exactly 1 and 2.
    const int w = rcStart.Width(), h = rcStart.Height();
    struct Case {
        CRect target;
        CPoint topLeft;  // of the group and of its child afterwards
        int nChildWidth;
    };
    // The cases run in order on the same group, each from where the one before left it: unmoved,
    // then shifted to (200,300), then shifted to (-40,10) and doubled in width only.
    const Case cases[] = {
        {CRect(50, 50, 50, 80), CPoint(0, 0), 100},  // empty: nothing moves
        {CRect(200, 300, 200 + w, 300 + h), CPoint(200, 300), 100},
        {CRect(-40, 10, -40 + 2 * w, 10 + h), CPoint(-40, 10), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nChildWidth);
        pGroup->SetPosition(c.target);
        EXPECT_EQ(pGroup->GetBoundRect().TopLeft(), c.topLeft);
        EXPECT_EQ(CPoint(a->GetPointArray()[0]), c.topLeft);
        // The stretched width may be off by up to 3 units; the height keeps its scale throughout
        // and has to be exact.
        EXPECT_NEAR(a->GetPointArray()[1].x - a->GetPointArray()[0].x, c.nChildWidth, 3);
        EXPECT_EQ(a->GetPointArray()[3].y - a->GetPointArray()[0].y, 100);
    }
    pGroup->Release();
}

namespace {

// A box that notes that it was drawn.
class GroupDrawnBox : public GroupNotingBox {
public:
    // The base class gets no log, so presses stay unrecorded, and the names noted here can only
    // come from drawing.
    GroupDrawnBox(const CRect& rc, std::vector<std::string>* pLog, std::string strName)
        : GroupNotingBox(rc, nullptr, std::string()), m_pLog(pLog), m_strName(std::move(strName))
    {
    }
    // Replaces the box's drawing completely, so the log shows the order of the calls and nothing
    // is painted by the boxes.
    void OnDraw(CDC*) override { m_pLog->push_back(m_strName); }

private:
    std::vector<std::string>* m_pLog;
    std::string m_strName;
};

}  // namespace

TEST(PortsGroup, AShownGroupDrawsItsChildrenBottomMostFirstAHiddenOneNothing)
{
    std::vector<std::string> log;
    CFOGroupShape* pGroup = GroupNew();
    pGroup->AddChild(new GroupDrawnBox(CRect(0, 0, 10, 10), &log, "bottom"));
    pGroup->AddChild(new GroupDrawnBox(CRect(20, 0, 30, 10), &log, "top"));
    CImageDC dc(40, 40);
    pGroup->OnDraw(&dc);
    // The reverse of the order for presses: the first child is drawn first, so that later ones are
    // painted over it.
    EXPECT_EQ(log, (std::vector<std::string>{"bottom", "top"}));
    log.clear();
    pGroup->SetPropBool(P_ID_VISIBLE, FALSE);
    pGroup->OnDraw(&dc);
    EXPECT_TRUE(log.empty());
    pGroup->Release();
}
