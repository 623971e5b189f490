// Links between ports made on a page, ports found on it, and links numbered before a save and
// attached again after loading.
#include "archive_util.h"
#include "page/fobandshape.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "page/foportlinks.h"
#include "page_test_support.h"
#include "property/foregistry.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// A port that keeps its links in a list and stores its point.
class LinksTestPort : public CFODrawShape, public FOPortOps {
    // Together with IMPLEMENT_SERIAL this lets the archive create the object by its class name
    // while loading, which needs the default constructor below.
    DECLARE_SERIAL(LinksTestPort)
public:
    LinksTestPort() { SetShapeType(90); }
    // The point is the centre of a 4 by 4 rectangle: a port at (40, 20) covers (38, 18, 42, 22).
    // The default constructor runs first to set the type.
    explicit LinksTestPort(CPoint pt) : LinksTestPort()
    {
        m_pt = pt;
        MakeRect(*this, CRect(pt.x - 2, pt.y - 2, pt.x + 2, pt.y + 2));
    }
    // A copy takes over the point alone; links, limits and ratios start at their defaults.
    CFODrawShape* Copy() const override { return new LinksTestPort(m_pt); }
    // The base part comes first, then x and y as LONG; both branches must keep this order. The
    // links are not stored: they are rebuilt from the numbers that the links carry.
    void Serialize(CArchive& ar) override
    {
        CFODrawShape::Serialize(ar);
        if (ar.IsStoring())
            ar << static_cast<LONG>(m_pt.x) << static_cast<LONG>(m_pt.y);
        else {
            LONG x = 0, y = 0;
            ar >> x >> y;
            m_pt = CPoint(x, y);
        }
    }
    // The connect type is answered from a plain member, so a test can change a port's direction by
    // assignment. Other properties go to the base class.
    BOOL GetPropInt(int& nValue, int nPropId) override
    {
        if (nPropId == P_ID_PORT_CONNECT_TYPE) {
            nValue = m_nConnectType;
            return TRUE;
        }
        return CFODrawShape::GetPropInt(nValue, nPropId);
    }

    CPoint GetPortPoint() override { return m_pt; }
    // Defined after LinksTestLink, because it reads that class's members.
    BOOL IsLinkedTo(CFODrawShape* pOther) override;
    // A negative limit means no limit, and 0 refuses from the start. With a limit of 1 the port
    // accepts while its list is empty.
    BOOL CanAcceptLink() override { return m_nMaxLinks < 0 || static_cast<int>(m_links.size()) < m_nMaxLinks; }
    BOOL HasLink(CFODrawShape* pLink) override
    {
        return std::find(m_links.begin(), m_links.end(), pLink) != m_links.end();
    }
    // Duplicates are not filtered here. The tests that expect a list size of 1 therefore show that
    // the page itself avoids a second record.
    void AddLink(CFODrawShape* pLink) override { m_links.push_back(pLink); }
    // Drops all records of the link at once and does nothing if there is none.
    void RemoveLink(CFODrawShape* pLink) override
    {
        m_links.erase(std::remove(m_links.begin(), m_links.end(), pLink), m_links.end());
    }
    void RemoveAllLinks() override { m_links.clear(); }
    // Point and rectangle move together, so that the port's outline stays centred on the point it
    // reports.
    void Init(int x, int y, CFODrawShape* pOwner) override
    {
        m_pt = CPoint(x, y);
        SetParentShape(pOwner);
        MakeRect(*this, CRect(x - 2, y - 2, x + 2, y + 2));
    }
    void SetPortRatio(double dx, double dy) override
    {
        m_dRatioX = dx;
        m_dRatioY = dy;
    }

    CPoint m_pt;
    // Plain pointers without a reference: the list does not keep a link alive.
    std::vector<CFODrawShape*> m_links;
    int m_nMaxLinks = -1;
    int m_nConnectType = 0;
    double m_dRatioX = 0.0, m_dRatioY = 0.0;
};
// With VERSIONABLE_SCHEMA an object stored under another schema number is not rejected by the
// archive but passed on to Serialize.
IMPLEMENT_SERIAL(LinksTestPort, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

// A link that stores its four end numbers and its port keys.
class LinksTestLink : public CFODrawShape, public FOLinkOps {
    DECLARE_SERIAL(LinksTestLink)
public:
    LinksTestLink() { SetShapeType(91); }
    // The copy is a blank link, without points, ends, numbers or keys.
    CFODrawShape* Copy() const override { return new LinksTestLink; }
    // The numbers stand in for the two port pointers, which mean nothing in another process. They
    // must be filled in by StoreEndNumbers before storing, or four times -1 is written.
    void Serialize(CArchive& ar) override
    {
        CFODrawShape::Serialize(ar);
        if (ar.IsStoring()) {
            for (int n : m_numbers)
                ar << static_cast<LONG>(n);
        } else {
            for (int& n : m_numbers) {
                // Read through a LONG because that is the type written; the int member cannot be
                // bound to the archive's LONG operator.
                LONG v = 0;
                ar >> v;
                n = v;
            }
        }
    }
    // Arrows set as properties land in members of their own, apart from those of SetStartArrowType
    // and SetEndArrowType, so a test can tell the two routes apart.
    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override
    {
        if (nPropId == P_ID_STARTARROW || nPropId == P_ID_ENDARROW) {
            (nPropId == P_ID_STARTARROW ? m_nStartArrowProp : m_nEndArrowProp) = value.m_nValue;
            return TRUE;
        }
        return CFODrawShape::SetPropValue(nPropId, value);
    }

    // Joins the link's side only. The ports learn of the link through AddLink, so a full
    // connection needs both.
    void SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd) override
    {
        CreateFromPoints(points);
        m_pStart = pStart;
        m_pEnd = pEnd;
    }
    CFODrawShape* GetStartPort() override { return m_pStart; }
    CFODrawShape* GetEndPort() override { return m_pEnd; }
    void SetStartPort(CFODrawShape* p) override { m_pStart = p; }
    void SetEndPort(CFODrawShape* p) override { m_pEnd = p; }
    // The order is start owner, end owner, start port, end port. A link from port 0 of shape 0 to
    // port 1 of shape 1 gives 0, 1, 0, 1. Owners and ports must already have their object numbers
    // when this runs.
    void StoreEndNumbers() override
    {
        // A free end and a port without a parent both give -1, the value that leaves an end free
        // when links are attached again.
        auto owner = [](CFODrawShape* p) { return p && p->GetParentShape() ? p->GetParentShape()->GetObjectNumber() : -1; };
        m_numbers[0] = owner(m_pStart);
        m_numbers[1] = owner(m_pEnd);
        m_numbers[2] = m_pStart ? m_pStart->GetObjectNumber() : -1;
        m_numbers[3] = m_pEnd ? m_pEnd->GetObjectNumber() : -1;
    }
    void GetEndNumbers(int& a, int& b, int& c, int& d) override
    {
        a = m_numbers[0];
        b = m_numbers[1];
        c = m_numbers[2];
        d = m_numbers[3];
    }
    CString GetStartPortKey() override { return m_strStartKey; }
    CString GetEndPortKey() override { return m_strEndKey; }
    void SetStartArrowType(int n) override { m_nStartArrow = n; }
    void SetEndArrowType(int n) override { m_nEndArrow = n; }
    // Counts the calls, so that a test can see whether attaching also asked for a new route.
    void RecalcRoute() override { ++m_nRoutes; }

    CFODrawShape* m_pStart = nullptr;
    CFODrawShape* m_pEnd = nullptr;
    int m_numbers[4] = {-1, -1, -1, -1};
    CString m_strStartKey, m_strEndKey;
    int m_nStartArrow = 0, m_nEndArrow = 0;
    int m_nStartArrowProp = 0, m_nEndArrowProp = 0;
    int m_nRoutes = 0;
};
IMPLEMENT_SERIAL(LinksTestLink, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

BOOL LinksTestPort::IsLinkedTo(CFODrawShape* pOther)
{
    // Direction matters: a link counts if it starts at this port and ends at the other. One drawn
    // from the other port to this one does not.
    for (CFODrawShape* p : m_links)
        if (auto* pLink = dynamic_cast<LinksTestLink*>(p); pLink && pLink->m_pStart == this && pLink->m_pEnd == pOther)
            return TRUE;
    return FALSE;
}

namespace {

// The link types the tests create; the fixture registers the same creator for each.
const int kLinkTypes[] = {91, 94, 225, 243};

// A page with two owners carrying one port each; the link family registered.
class PageLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry is shared by the whole process, so the creators go in before each test and
        // TearDown takes them out again. Without them CreateLinkShapeByType returns 0.
        for (int n : kLinkTypes)
            FORegisterShapeCreator(n, Creator);
        // A must be added before B: the stored numbers in the tests below count on A being shape 0
        // and B shape 1. The ports face each other at (40, 20) and (100, 20), the two points of
        // the line.
        pA = AddOwner(CRect(0, 0, 40, 40), CPoint(40, 20));
        pB = AddOwner(CRect(100, 0, 140, 40), CPoint(100, 20));
        portA = Port(pA, 0);
        portB = Port(pB, 0);
        line.Add(CPoint(40, 20));
        line.Add(CPoint(100, 20));
    }
    void TearDown() override
    {
        for (int n : kLinkTypes)
            FORegisterShapeCreator(n, nullptr);
    }
    static CFODrawShape* Creator() { return new LinksTestLink; }

    // The port goes to the owner and the owner to the page, so the returned pointer is for
    // looking, not for releasing. The first port of an owner has number 0.
    CFODrawPortsShape* AddOwner(const CRect& rc, CPoint ptPort)
    {
        auto* pOwner = new CFODrawPortsShape;
        MakeRect(*pOwner, rc);
        pOwner->AddPort(new LinksTestPort(ptPort));
        page.AddShape(pOwner);
        return pOwner;
    }
    // The unchecked cast holds because the ports in these tests are made as LinksTestPort.
    static LinksTestPort* Port(CFODrawPortsShape* pOwner, int n)
    {
        return static_cast<LinksTestPort*>(pOwner->PortFromNumber(n));
    }
    // New shapes are appended, so right after a successful creation this is the new link. It is
    // null if the last shape is of another class.
    LinksTestLink* LastLink() { return dynamic_cast<LinksTestLink*>(page.GetShapeAt(page.GetShapeCount() - 1)); }

    CFODataModel page;
    FOPPointList line;
    CFODrawPortsShape* pA = nullptr;
    CFODrawPortsShape* pB = nullptr;
    LinksTestPort* portA = nullptr;
    LinksTestPort* portB = nullptr;
};

TEST_F(PageLinks, LinkJoinsPortsInOneUndoableStep)
{
    // SetUp has already filled the page, so the flag is cleared to make the later check speak of
    // the link alone.
    page.SetModifiedFlag(FALSE);
    ASSERT_EQ(page.CreateLinkShapeByType(91, line, portA, portB, 0), 1);
    ASSERT_EQ(page.GetShapeCount(), 3);
    LinksTestLink* pLink = LastLink();
    ASSERT_NE(pLink, nullptr);
    EXPECT_EQ(pLink->m_pStart, portA);
    EXPECT_EQ(pLink->m_pEnd, portB);
    EXPECT_TRUE(portA->HasLink(pLink));
    EXPECT_TRUE(portB->HasLink(pLink));
    EXPECT_EQ(pLink->GetCaptionText(), CString());
    EXPECT_EQ(pLink->GetShapeName(), CString(u"LINK"));
    EXPECT_TRUE(page.IsModified());

    // A single step has to remove the shape and the records in both ports; if these were separate
    // steps, one of the checks below would fail.
    page.GetHistory().UndoSteps(1);
    EXPECT_EQ(page.GetShapeCount(), 2);
    EXPECT_TRUE(portA->m_links.empty());
    EXPECT_TRUE(portB->m_links.empty());
    page.GetHistory().RedoSteps(1);
    ASSERT_EQ(page.GetShapeCount(), 3);
    EXPECT_TRUE(portA->HasLink(page.GetShapeAt(2)));
}

TEST_F(PageLinks, LinkNamesFollowTheRequestedType)
{
    // The creator makes the same class for each type, so the name can only come from the requested
    // type number. Types 94 and 243 share one name.
    ASSERT_EQ(page.CreateLinkShapeByType(94, line, nullptr, nullptr, 0), 1);
    EXPECT_EQ(LastLink()->GetShapeName(), CString(u"BEZIER LINK"));
    ASSERT_EQ(page.CreateLinkShapeByType(243, line, nullptr, nullptr, 0), 1);
    EXPECT_EQ(LastLink()->GetShapeName(), CString(u"BEZIER LINK"));
}

TEST_F(PageLinks, FreeStandingLinkWithoutPorts)
{
    ASSERT_EQ(page.CreateLinkShapeByType(91, line, nullptr, nullptr, 0), 1);
    EXPECT_EQ(LastLink()->m_pStart, nullptr);
    EXPECT_EQ(LastLink()->m_pEnd, nullptr);
}

TEST_F(PageLinks, PortDirectionAndCapacityLeaveEndsFree)
{
    // A port of type 1 refuses the start of a link and one of type 2 refuses the end, while 0
    // takes both. A maximum of 0 makes the port full. The link is created in each case, with the
    // refused end left free.
    struct Case {
        int nStartType, nEndType, nStartMax, nEndMax;
        bool bStart, bEnd;
    };
    const Case cases[] = {
        {0, 0, -1, -1, true, true},  {1, 2, -1, -1, false, false}, {2, 1, -1, -1, true, true},
        {0, 0, 0, -1, false, true},  {0, 0, -1, 0, true, false},
    };
    for (const Case& c : cases) {
        portA->m_nConnectType = c.nStartType;
        portB->m_nConnectType = c.nEndType;
        portA->m_nMaxLinks = c.nStartMax;
        portB->m_nMaxLinks = c.nEndMax;
        // The links of earlier rows stay on the page. Unless the ports forget them, A and B would
        // count as linked already and the next link would lose its end.
        portA->RemoveAllLinks();
        portB->RemoveAllLinks();
        ASSERT_EQ(page.CreateLinkShapeByType(91, line, portA, portB, 0), 1);
        LinksTestLink* pLink = LastLink();
        EXPECT_EQ(pLink->m_pStart == portA, c.bStart) << c.nStartType << c.nStartMax;
        EXPECT_EQ(pLink->m_pEnd == portB, c.bEnd) << c.nEndType << c.nEndMax;
        EXPECT_EQ(portA->HasLink(pLink), c.bStart);
    }
}

TEST_F(PageLinks, SecondLinkBetweenTheSamePortsKeepsAFreeEnd)
{
    ASSERT_EQ(page.CreateLinkShapeByType(91, line, portA, portB, 0), 1);
    // A different type makes no difference: the pair A to B is already joined, so the end stays
    // free while the start still attaches to A.
    ASSERT_EQ(page.CreateLinkShapeByType(225, line, portA, portB, 0), 1);
    LinksTestLink* pSecond = LastLink();
    EXPECT_EQ(pSecond->m_pStart, portA);
    EXPECT_EQ(pSecond->m_pEnd, nullptr);
    EXPECT_EQ(portB->m_links.size(), 1u);
}

TEST_F(PageLinks, ArrowModes)
{
    struct Case {
        int nType, nMode, nStart, nEnd;
    };
    // Mode 1 puts arrow type 3 at the end, mode 2 at both ends, and the unknown mode 5 acts like
    // 0. Type 225 gets no arrow through these setters even in mode 2.
    const Case cases[] = {{91, 0, 0, 0}, {91, 1, 0, 3}, {91, 2, 3, 3}, {91, 5, 0, 0}, {225, 2, 0, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(page.CreateLinkShapeByType(c.nType, line, nullptr, nullptr, c.nMode), 1);
        LinksTestLink* pLink = LastLink();
        EXPECT_EQ(pLink->m_nStartArrow, c.nStart) << c.nType << " mode " << c.nMode;
        EXPECT_EQ(pLink->m_nEndArrow, c.nEnd) << c.nType << " mode " << c.nMode;
    }
}

class RefusingPage : public CFODataModel {
public:
    // A result of 0 vetoes the link. The test passes no ports, so the page must ask even for a
    // free-standing link.
    int CanLinkPorts(CFODrawShape*, CFODrawShape*) override { return 0; }
};

TEST_F(PageLinks, RefusedOrUnknownLinksChangeNothing)
{
    page.SetModifiedFlag(FALSE);
    // Neither 30 nor 288 is among the registered link types. A refusal must leave shape count,
    // modified flag and history as they were.
    EXPECT_EQ(page.CreateLinkShapeByType(30, line, portA, portB, 0), 0);
    EXPECT_EQ(page.CreateLinkShapeByType(288, line, portA, portB, 0), 0);
    EXPECT_EQ(page.GetShapeCount(), 2);
    EXPECT_FALSE(page.IsModified());
    // This also shows that the AddShape calls in SetUp leave no step in the history.
    EXPECT_FALSE(page.GetHistory().CanUndo());

    RefusingPage refusing;
    EXPECT_EQ(refusing.CreateLinkShapeByType(91, line, nullptr, nullptr, 0), 0);
    EXPECT_EQ(refusing.GetShapeCount(), 0);

    // Type 91 is still a link type, but without a creator no object can be made and the result is
    // 0. TearDown clearing the entry again does no harm.
    FORegisterShapeCreator(91, nullptr);
    EXPECT_EQ(page.CreateLinkShapeByType(91, line, nullptr, nullptr, 0), 0);
}

TEST_F(PageLinks, StraightLinkBetweenTwoPorts)
{
    // With one port missing no link is made; the call has no result, so the shape count tells.
    page.SetShapePoints(91, portA, nullptr);
    EXPECT_EQ(page.GetShapeCount(), 2);
    page.SetShapePoints(91, portA, portB);
    ASSERT_EQ(page.GetShapeCount(), 3);
    LinksTestLink* pLink = LastLink();
    ASSERT_EQ(pLink->GetPointCount(), 2);
    // The points are those reported by the ports, the start port first.
    EXPECT_EQ(CPoint(pLink->GetBasePoints()[0]), CPoint(40, 20));
    EXPECT_EQ(CPoint(pLink->GetBasePoints()[1]), CPoint(100, 20));
}

TEST_F(PageLinks, NumberingRunsDepthFirstThroughComposites)
{
    CFODataModel other;
    auto* a = new CFODrawShape;
    auto* c = new CFOCompositeShape;
    auto* x = new CFODrawShape;
    auto* y = new CFODrawShape;
    auto* b = new CFODrawShape;
    for (CFODrawShape* p : {a, x, y, b})
        MakeRect(*p, CRect(0, 0, 10, 10));
    c->AddChild(x);
    c->AddChild(y);
    // The casts give the braced list a single element type, since c is declared as a pointer to a
    // composite.
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(a), static_cast<CFODrawShape*>(c), b})
        other.AddShape(p);
    // The children get their numbers before the next sibling: c takes 1, x and y take 2 and 3, so
    // b gets 4 although it is at index 2 on the page.
    other.NumberForSave(other.GetShapeList(), nullptr);
    EXPECT_EQ(a->GetObjectNumber(), 0);
    EXPECT_EQ(c->GetObjectNumber(), 1);
    EXPECT_EQ(x->GetObjectNumber(), 2);
    EXPECT_EQ(y->GetObjectNumber(), 3);
    EXPECT_EQ(b->GetObjectNumber(), 4);
}

TEST_F(PageLinks, LinksFindTheirPortsAgainAfterStoreAndLoad)
{
    // A second port on B makes sure that the port number is used and not simply the first port of
    // the owner.
    pB->AddPort(new LinksTestPort(CPoint(120, 40)));
    LinksTestPort* portB2 = Port(pB, 1);
    ASSERT_EQ(page.CreateLinkShapeByType(91, line, portA, portB2, 0), 1);
    ASSERT_EQ(page.CreateLinkShapeByType(91, line, nullptr, portB, 0), 1);
    // Must come before storing, because the links write the numbers and not their pointers.
    page.NumberForSave(page.GetShapeList(), nullptr);

    const int n = page.GetShapeCount();
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE);
        // The pool is emptied, each shape prepares its references, and only then is the pool
        // written, ahead of the shapes. Loading has to read in the same order.
        FOGetPropertyPool().Clear();
        for (int i = 0; i < n; ++i)
            page.GetShapeAt(i)->PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        for (int i = 0; i < n; ++i)
            ar.WriteObject(page.GetShapeAt(i));
    });
    CFODataModel loaded;
    Load(bytes, [&](CArchive& ar) {
        PropertyPoolScope scope(TRUE);
        FOGetPropertyPool().Serialize(ar);
        for (int i = 0; i < n; ++i) {
            CFODrawShape* p = FOReadDrawShapeObject(ar);
            // A failed ASSERT inside the lambda leaves only the lambda, so the number of loaded
            // shapes is asserted again afterwards.
            ASSERT_NE(p, nullptr);
            loaded.AddShape(p);
        }
    });
    ASSERT_EQ(loaded.GetShapeCount(), 4);
    // The 4 matches the number of shapes on the page, not the two links or the three ends that
    // were attached.
    EXPECT_EQ(loaded.ReattachLinksByNumbers(), 4);

    auto* pA2 = dynamic_cast<CFODrawPortsShape*>(loaded.GetShapeAt(0));
    auto* pB2 = dynamic_cast<CFODrawPortsShape*>(loaded.GetShapeAt(1));
    auto* pLink1 = dynamic_cast<LinksTestLink*>(loaded.GetShapeAt(2));
    auto* pLink2 = dynamic_cast<LinksTestLink*>(loaded.GetShapeAt(3));
    ASSERT_TRUE(pA2 && pB2 && pLink1 && pLink2);
    EXPECT_EQ(pLink1->m_pStart, pA2->PortFromNumber(0));
    EXPECT_EQ(pLink1->m_pEnd, pB2->PortFromNumber(1));
    EXPECT_EQ(pLink2->m_pStart, nullptr);
    EXPECT_EQ(pLink2->m_pEnd, pB2->PortFromNumber(0));
    EXPECT_TRUE(Port(pB2, 1)->HasLink(pLink1));
    // Attaching again adds no second record.
    loaded.ReattachLinksByNumbers();
    EXPECT_EQ(Port(pB2, 1)->m_links.size(), 1u);
}

TEST_F(PageLinks, StoredNumbersThatNameNothingLeaveTheEndFree)
{
    struct Case {
        int numbers[4];
        bool bStart, bEnd;
    };
    // The numbers are start owner, end owner, start port, end port. In turn, the rows fail by an
    // owner of -1, a port 5 that A does not have, a negative port, an owner past the end of the
    // page, and an owner without ports. The other end must attach all the same.
    const Case cases[] = {
        {{-1, 1, 0, 0}, false, true},  {{0, 1, 5, 0}, false, true}, {{0, 1, 0, -3}, true, false},
        {{0, 99, 0, 0}, true, false},  {{2, 1, 0, 0}, false, true},  // entry 2 is the link itself
    };
    for (const Case& c : cases) {
        auto* pLink = new LinksTestLink;
        std::copy(std::begin(c.numbers), std::end(c.numbers), pLink->m_numbers);
        page.AddShape(pLink);
        page.ReattachLinksByNumbers();
        EXPECT_EQ(pLink->m_pStart == portA, c.bStart) << c.numbers[0] << "," << c.numbers[2];
        EXPECT_EQ(pLink->m_pEnd == portB, c.bEnd) << c.numbers[1] << "," << c.numbers[3];
        // Taking the link out keeps the next one at index 2, which the last row depends on. The
        // ports are cleared because they would still hold the pointer of the removed link.
        page.RemoveShape(pLink);
        portA->RemoveAllLinks();
        portB->RemoveAllLinks();
    }
}

TEST_F(PageLinks, SelectionReattachesWithinItselfAndReroutes)
{
    auto* pLink = new LinksTestLink;
    // The link is on no page, so the test holds a reference of its own and gives it back at the
    // end.
    pLink->AddRef();
    const int numbers[4] = {0, 1, 0, 0};
    std::copy(std::begin(numbers), std::end(numbers), pLink->m_numbers);
    FOPContainer selection(1024, 16, 16);
    // B goes in before A on purpose. Owner number 0 then means B, which proves that numbers count
    // within the selection; counted on the page, 0 would be A.
    selection.Append(pB);
    selection.Append(pA);
    selection.Append(pLink);
    page.ReattachLinksInContainer(&selection);
    EXPECT_EQ(pLink->m_pStart, portB);
    EXPECT_EQ(pLink->m_pEnd, portA);
    // Attaching within a container also recalculates the route, once for the link.
    EXPECT_EQ(pLink->m_nRoutes, 1);
    pLink->Release();
}

TEST_F(PageLinks, NearestPortPrefersTheLaterOfEqualDistances)
{
    auto* pC = AddOwner(CRect(60, 0, 80, 10), CPoint(70, 10));
    auto* pD = AddOwner(CRect(60, 30, 80, 40), CPoint(70, 30));
    // Both ports are 10 away from (70, 20), and D was added after C.
    EXPECT_EQ(page.FindNearestPort(70, 20, 12), Port(pD, 0));
    // C is 2 away; D at 18 is beyond the limit of 12.
    EXPECT_EQ(page.FindNearestPort(70, 12, 12), Port(pC, 0));
    // With a limit of 5 both ports, 10 away, are out of reach.
    EXPECT_EQ(page.FindNearestPort(70, 20, 5), nullptr);
    EXPECT_EQ(page.FindNearestPort(41, 21, 3), portA);
}

TEST_F(PageLinks, PortsByNameAndPoint)
{
    portA->SetPropString(P_ID_NAME, CString(u"KeyAbc"));
    CFOCompList ports(16);
    CFOCompList owners(16);
    owners.AddTail(pA);
    owners.AddTail(pB);
    page.CollectPorts(&ports, &owners);
    EXPECT_EQ(ports.GetCount(), 2);
    // A port left with the track points of a drag gets its own points back when it is found.
    FOPPointList dragged;
    for (int i = 0; i < portA->GetPointCount(); ++i)
        dragged.Add(CPoint(900 + i, 900));
    // Moves the track points far from the port, so that the lookup below has something to restore.
    portA->SetTrackPointsFromList(dragged);
    // The name is compared without regard to case. Finding the port is not a pure query, as it
    // also resets the port's track points.
    EXPECT_EQ(page.FindPortByName(&ports, CString(u"kEYabc")), portA);
    FOPPointList track;
    ASSERT_EQ(portA->GetTrackPoints(track), portA->GetPointCount());
    for (int i = 0; i < portA->GetPointCount(); ++i)
        EXPECT_EQ(CPoint(track[i]), portA->GetPoint(i)) << i;
    EXPECT_EQ(page.FindPortByName(&ports, CString(u"other")), nullptr);
    EXPECT_EQ(page.FindPortAtPoint(CPoint(100, 20)), portB);
    // The point must match exactly: (100, 21) lies inside the port's small rectangle but is one
    // off its point.
    EXPECT_EQ(page.FindPortAtPoint(CPoint(100, 21)), nullptr);
}

TEST_F(PageLinks, ReconnectByKeyAttachesMatchingEnds)
{
    portA->SetPropString(P_ID_NAME, CString(u"k1"));
    auto* pLink = new LinksTestLink;
    pLink->m_strEndKey = CString(u"k1");
    page.AddShape(pLink);
    auto* pOther = new LinksTestLink;
    // Keys compare with their case here, unlike in FindPortByName, so K1 does not match k1.
    pOther->m_strStartKey = CString(u"K1");
    page.AddShape(pOther);
    // The result equals the shapes on the page, two owners and two links, although a single end
    // was attached.
    EXPECT_EQ(page.ReconnectPortByKey(portA), 4);
    EXPECT_EQ(pLink->m_pEnd, portA);
    EXPECT_EQ(pOther->m_pStart, nullptr);
    EXPECT_EQ(portA->m_links.size(), 1u);
}

TEST_F(PageLinks, ShowPortsReachesChildrenOfComposites)
{
    auto* pComposite = new CFOCompositeShape;
    auto* pChild = new CFODrawPortsShape;
    MakeRect(*pChild, CRect(0, 100, 20, 120));
    pChild->AddPort(new LinksTestPort(CPoint(10, 100)));
    // The owner sits inside a composite, so its port can be reached only by going down into the
    // children.
    pComposite->AddChild(pChild);
    page.AddShape(pComposite);
    page.ShowPorts(FALSE);
    EXPECT_FALSE(pChild->PortFromNumber(0)->IsVisible());
    EXPECT_FALSE(portA->IsVisible());
    page.ShowPorts(TRUE);
    EXPECT_TRUE(pChild->PortFromNumber(0)->IsVisible());
}

TEST_F(PageLinks, FactoryPortTakesItsRatios)
{
    // Type 90 is not among the fixture's types, so the test registers it and clears it again. The
    // return type is spelled out because the registry takes a function returning the base pointer.
    FORegisterShapeCreator(90, []() -> CFODrawShape* { return new LinksTestPort; });
    CFODrawShape* p = page.CreateShapeByType(90, CRect(10, 10, 10, 10));
    FORegisterShapeCreator(90, nullptr);
    auto* pPort = dynamic_cast<LinksTestPort*>(p);
    ASSERT_NE(pPort, nullptr);
    // The ratios start at 0.0, so these values show that the factory called SetPortRatio.
    EXPECT_DOUBLE_EQ(pPort->m_dRatioX, 0.2);
    EXPECT_DOUBLE_EQ(pPort->m_dRatioY, 0.8);
    EXPECT_EQ(pPort->GetShapeName(), CString());
    // CreateShapeByType does not put the shape on the page, so the test must release it.
    p->Release();
}

TEST_F(PageLinks, AddPortShapeOnAnOwnerIsUndoable)
{
    FORegisterShapeCreator(90, []() -> CFODrawShape* { return new LinksTestPort; });
    // The result is the owner of the new port, not the port itself.
    EXPECT_EQ(page.AddPortShape(90, 110, 10), pB);
    ASSERT_EQ(pB->GetPortCount(), 2);
    auto* pNew = Port(pB, 1);
    EXPECT_EQ(pNew->m_pt, CPoint(110, 10));
    EXPECT_EQ(pNew->GetParentShape(), pB);
    // Undo must take away the new port and leave the first one, with number 0, in place.
    page.GetHistory().UndoSteps(1);
    ASSERT_EQ(pB->GetPortCount(), 1);
    EXPECT_EQ(Port(pB, 0), portB);
    page.GetHistory().RedoSteps(1);
    EXPECT_EQ(pB->GetPortCount(), 2);

    // On an empty spot the port stands on the page by itself.
    EXPECT_EQ(page.AddPortShape(90, 500, 500), nullptr);
    EXPECT_EQ(page.GetShapeCount(), 3);
    EXPECT_NE(dynamic_cast<LinksTestPort*>(page.GetShapeAt(2)), nullptr);
    FORegisterShapeCreator(90, nullptr);
    // Null is returned both for a port standing on the page and for a failed creation, so the port
    // count is needed to show that nothing was added.
    EXPECT_EQ(page.AddPortShape(90, 110, 10), nullptr);
    EXPECT_EQ(pB->GetPortCount(), 2);
}

// The owner of a new port: a port-bearing shape whose rectangle, grown by its line width plus 1,
// holds the point (right and bottom edges left out); inside a composite the first child that
// holds it (edges in), else the composite itself; a composite without children takes any point.
TEST_F(PageLinks, AddPortShapeFindsItsOwner)
{
    FORegisterShapeCreator(90, []() -> CFODrawShape* { return new LinksTestPort; });
    auto* pComposite = new CFOCompositeShape;
    auto* pChild = new CFODrawPortsShape;
    MakeRect(*pChild, CRect(200, 200, 220, 220));
    pComposite->AddChild(pChild);
    auto* pPlain = new CFODrawShape;
    MakeRect(*pPlain, CRect(260, 200, 280, 220));
    pComposite->AddChild(pPlain);
    // Runs once both children are in place, so that the composite's own rectangle covers them
    // before points are tested against it.
    pComposite->UpdateBounds();
    page.AddShape(pComposite);
    // Grown by 2, B covers (98, -2, 142, 42): x = 141 is inside and 142 is not, and likewise y =
    // 41 and 42. The point (270, 210) falls on the plain child, which bears no ports, so the
    // composite becomes the owner.
    struct Row {
        int x, y;
        CFODrawShape* owner;
    };
    // pB is (100, 0, 140, 40) with no line width: grown by 2
    for (Row r : {Row{141, 10, pB}, Row{142, 10, nullptr}, Row{98, -2, pB}, Row{120, 41, pB}, Row{120, 42, nullptr},
                  Row{222, 222, pChild}, Row{270, 210, pComposite}, Row{600, 600, nullptr}})
        EXPECT_EQ(page.AddPortShape(90, r.x, r.y), r.owner) << r.x << "," << r.y;

    // Added after the rows on purpose: an empty composite takes any point and would become the
    // owner in the rows that expect none.
    auto* pEmpty = new CFOCompositeShape;
    MakeRect(*pEmpty, CRect(300, 300, 310, 310));
    page.AddShape(pEmpty);
    EXPECT_EQ(page.AddPortShape(90, 1000, 1000), pEmpty);
    FORegisterShapeCreator(90, nullptr);
}

}  // namespace

namespace {

// A background band read back attaches its links to the ports of its own shapes again.
TEST_F(PageLinks, BandLinksFindTheirPortsAgainAfterStoreAndLoad)
{
    ASSERT_EQ(page.CreateLinkShapeByType(91, line, portA, portB, 0), 1);
    CFOBackShape band;
    // The shapes go in page order, so owners and link have the same indexes 0, 1 and 2 in the
    // band.
    for (int i = 0; i < page.GetShapeCount(); ++i)
        band.AddShape(page.GetShapeAt(i));
    // No numbering call comes before this: the band has to number its shapes itself while storing.
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { band.Serialize(ar); });
    CFOBackShape read;
    // Reading also attaches the links, since the test makes no call of its own for it.
    Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.GetShapeCount(), 3);
    auto* pA2 = dynamic_cast<CFODrawPortsShape*>(read.GetShapeAt(0));
    auto* pB2 = dynamic_cast<CFODrawPortsShape*>(read.GetShapeAt(1));
    auto* pLink = dynamic_cast<LinksTestLink*>(read.GetShapeAt(2));
    ASSERT_TRUE(pA2 && pB2 && pLink);
    EXPECT_EQ(pLink->m_pStart, pA2->PortFromNumber(0));
    EXPECT_EQ(pLink->m_pEnd, pB2->PortFromNumber(0));
    EXPECT_TRUE(Port(pA2, 0)->HasLink(pLink));
    EXPECT_TRUE(Port(pB2, 0)->HasLink(pLink));
    // The counter is not stored and starts at 0, so a larger value shows that reading recalculated
    // the route.
    EXPECT_GT(pLink->m_nRoutes, 0);
}

}  // namespace
