// Links: stored records and re-attachment by the page, the connect rules of the ends, the
// routes, the path measures, and the drawing of the line, arrows and label.
#include "archive_bytes.h"
#include "coll.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "geometry/fomatrix.h"
#include "links/folinkshape.h"
#include "page/fobandshape.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "ports/foportshape.h"
#include "ports_support.h"
#include "property/fopropids.h"
#include "proxy/gdiplusproxy.h"
#include "proxy/visualproxy.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "support/foglobals.h"

#include "../support/scoped_proxy.h"
#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using LinkPointList = std::vector<CPoint>;

// One reference held for the test's scope.
template <class T>
class LinkTestRef {
public:
    // Takes the reference at once, so p must not be null. Callers pass a freshly made shape
    // straight in, and the matching Release at the end of the scope drops the reference again,
    // also when an ASSERT leaves the test early.
    explicit LinkTestRef(T* p) : m_p(p) { m_p->AddRef(); }
    ~LinkTestRef() { m_p->Release(); }
    // Not copyable: a copy would release the shape a second time without having added a reference
    // of its own.
    LinkTestRef(const LinkTestRef&) = delete;
    LinkTestRef& operator=(const LinkTestRef&) = delete;
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }

private:
    T* m_p;
};

// Returns a link to which this helper adds no reference, so the caller hands it to a page, a band
// or a LinkTestRef. Ports passed here are set as the link's ends only. Listing the link at the
// port is left to the caller, through AddLink or LinkTestAttach.
CFOLinkShape* LinkTestNew(const LinkPointList& points, CFODrawShape* pStart = nullptr, CFODrawShape* pEnd = nullptr)
{
    auto* p = new CFOLinkShape;
    // SetPointsAndPorts is given a plain POINT array, so the CPoint list is copied into one that
    // lives until the call is over.
    const std::vector<POINT> raw(points.begin(), points.end());
    p->SetPointsAndPorts(raw.data(), static_cast<int>(raw.size()), pStart, pEnd);
    return p;
}

// The end attached and listed at the port, as the page and the canvas do it.
void LinkTestAttach(CFOLinkShape* pLink, CFODrawShape* pPort, bool bStart)
{
    if (bStart)
        pLink->SetStartPort(pPort);
    else
        pLink->SetEndPort(pPort);
    // A port may refuse the end, and the setter's result is not looked at here. Reading the end
    // back shows whether it was taken, and only then is the link listed at the port, so that a
    // refused link does not stay in the port's list.
    if ((bStart ? pLink->GetStartPort() : pLink->GetEndPort()) == pPort)
        FOAsPort(pPort)->AddLink(pLink);
}

// Returns copies, so a list taken before a reroute can be compared with the points after it.
LinkPointList LinkTestPoints(CFOLinkShape* pLink)
{
    LinkPointList points;
    for (int i = 0; i < pLink->GetPointCount(); ++i)
        points.push_back(pLink->GetPoint(i));
    return points;
}

// Turns a path into text, such as "(0,0)(50,0)", so that a failed comparison prints both routes in
// readable form.
std::string LinkTestDescribe(const LinkPointList& points)
{
    std::string s;
    for (const CPoint& p : points)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// The tests fill this by position: start shape, end shape, start port, end port. {0, 0, 0, 1}
// therefore means that both ends are on shape 0, the start at its port 0 and the end at its port
// 1. A free end has -1 in both of its numbers.
struct LinkEndNumbers {
    int nStartShape, nEndShape, nStartPort, nEndPort;
    bool operator==(const LinkEndNumbers&) const = default;
};

// GetEndNumbers fills its four arguments by reference, in the order of the struct's fields.
LinkEndNumbers LinkNumbersOf(CFOLinkShape* pLink)
{
    LinkEndNumbers n{};
    pLink->GetEndNumbers(n.nStartShape, n.nEndShape, n.nStartPort, n.nEndPort);
    return n;
}

// Takes the base shape type, so it accepts both a port made by the test and the result of
// PortFromNumber on a page that was read back.
int LinkPortCount(CFODrawShape* pPort) { return FOAsPort(pPort)->GetLinkCount(); }

// --- Stored records

TEST(LinkArchive, EndNumbersAreStoredAndTheEndsComeBack)
{
    // The second case puts both ends on one shape, so the shape numbers are equal and only the
    // port numbers 0 and 1 tell the ends apart. Mixing up the ports on reading would swap the two
    // pointers checked at the end.
    struct Case {
        const char* name;
        bool bAttach;
        LinkEndNumbers stored;
    } cases[] = {
        {"both ends free", false, {-1, -1, -1, -1}},
        {"two ports of one shape", true, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the block so that the bytes outlive the source page. That page is
        // destroyed before the reading starts, so the ends found later have to come from the
        // stored numbers.
        std::vector<BYTE> bytes;
        {
            CFODataModel page;
            CFODrawPortsShape* pOwner = NewPortOwner(CRect(0, 0, 100, 50));
            CFOPortShape* p0 = AddPortAt(pOwner, CPoint(0, 25));
            CFOPortShape* p1 = AddPortAt(pOwner, CPoint(100, 25));
            page.AddShape(pOwner);
            CFOLinkShape* pLink = LinkTestNew({CPoint(0, 25), CPoint(100, 25)});
            page.AddShape(pLink);
            if (c.bAttach) {
                LinkTestAttach(pLink, p0, true);
                LinkTestAttach(pLink, p1, false);
            }
            bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
            // Checked after the page has been written, so these are the numbers the link holds
            // once storing is done. The same values are expected again from the link that is read
            // back.
            EXPECT_EQ(LinkNumbersOf(pLink), c.stored);
        }
        CFODataModel back;
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        ASSERT_EQ(back.GetShapeCount(), 2);
        auto* pOwner = dynamic_cast<CFODrawPortsShape*>(back.GetShapeAt(0));
        auto* pLink = dynamic_cast<CFOLinkShape*>(back.GetShapeAt(1));
        ASSERT_TRUE(pOwner && pLink);
        EXPECT_EQ(LinkNumbersOf(pLink), c.stored);
        // Compares pointers, not positions: the end has to be the port object of the owner that
        // was read with it.
        EXPECT_EQ(pLink->GetStartPort(), c.bAttach ? pOwner->PortFromNumber(0) : nullptr);
        EXPECT_EQ(pLink->GetEndPort(), c.bAttach ? pOwner->PortFromNumber(1) : nullptr);
        // The start is on port 0 and the end on port 1, so an attached link is listed once at
        // each. With free ends both lists stay empty.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(LinkPortCount(pOwner->PortFromNumber(i)), c.bAttach ? 1 : 0) << i;
    }
}

TEST(LinkArchive, APortThatRefusesAReloadedLinkDoesNotListIt)
{
    std::vector<BYTE> bytes;
    {
        CFODataModel page;
        CFODrawPortsShape* pOwner = NewPortOwner(CRect(0, 0, 100, 50));
        CFOPortShape* pOne = AddPortAt(pOwner, CPoint(100, 25));
        // Room for one link only. The limit is a property of the port and is stored with it, so it
        // is in force again when the links are attached after reading.
        pOne->SetPropInt(P_ID_PORT_CONNECT_NUMBER, 1);
        page.AddShape(pOwner);
        // Both links are stored as ending at the port, which takes only one of them back.
        for (int y : {0, 50}) {
            // The port goes in with the points and AddLink is called directly, without the check
            // LinkTestAttach makes. This is how two links come to be stored as ending at a port
            // that has room for one.
            CFOLinkShape* pLink = LinkTestNew({CPoint(300, y), CPoint(100, 25)}, nullptr, pOne);
            page.AddShape(pLink);
            pOne->AddLink(pLink);
        }
        bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetShapeCount(), 3);
    auto* pOwner = dynamic_cast<CFODrawPortsShape*>(back.GetShapeAt(0));
    auto* pFirst = dynamic_cast<CFOLinkShape*>(back.GetShapeAt(1));
    auto* pSecond = dynamic_cast<CFOLinkShape*>(back.GetShapeAt(2));
    ASSERT_TRUE(pOwner && pFirst && pSecond);
    CFODrawShape* pPort = pOwner->PortFromNumber(0);
    // The links are attached in page order, so the first gets the only place and the second is
    // left with a free end. The count of 1 below shows that the refused link was not listed
    // either.
    EXPECT_EQ(pFirst->GetEndPort(), pPort);
    EXPECT_EQ(pSecond->GetEndPort(), nullptr);
    ASSERT_EQ(LinkPortCount(pPort), 1);
    EXPECT_EQ(FOAsPort(pPort)->GetLinkAt(0), pFirst);
}

// A record as files of the older formats hold it: the draw shape part of the format, then the
// link's rows.
std::vector<BYTE> OldLinkRecord(int nFormat)
{
    // Writes the rows by hand in the order the reader takes them. The values differ from row to
    // row, so that a row read in the wrong place shows up as a wrong number in the test that loads
    // this record.
    return StoreBytes([&](CArchive& ar) {
        ar << LONG(nFormat);
        // Only records before format 18 carry the type id after the format number.
        if (nFormat < 18)
            ar << LONG(CFOLinkShape::kTypeId);
        ar << LONG(0) << LONG(0);  // tab order, no pooled properties
        // From format 18 on a null object stands where the older records hold a serialized matrix.
        // The two differ in length, so taking the wrong branch would shift all that follows.
        if (nFormat >= 18) {
            ar.WriteObject(nullptr);
        } else {
            CFOMatrix matrix;
            matrix.Serialize(ar);
        }
        ar.WriteObject(nullptr);
        // A point count of 2, followed by the points (10,20) and (110,20).
        ar << LONG(2) << LONG(10) << LONG(20) << LONG(110) << LONG(20);
        ar << LONG(5) << LONG(1) << LONG(60) << LONG(20);  // object number, with label, centre
        ar.WriteObject(nullptr);
        ar.WriteObject(nullptr);
        // The label point (7,9), present only before format 18.
        if (nFormat < 18)
            ar << LONG(7) << LONG(9);
        // Two words that the test expects to be skipped. They are written up to format 18 and are
        // gone from format 19.
        if (nFormat < 19)
            ar << LONG(111) << LONG(222);
        // The end numbers in the order start shape, end shape, start port, end port: 3, 4, 1, 2.
        ar << LONG(3) << LONG(4) << LONG(1) << LONG(2);
        // One more word to be skipped before format 19. If the reader did not step over it, 333
        // would be taken for the value that follows and four bytes would be left over.
        if (nFormat < 19)
            ar << LONG(333);
        ar << LONG(0);
    });
}

TEST(LinkArchive, OlderFormatsReadTheLabelPointAndSkipTheReservedWords)
{
    // Format 17 is the only one of the three with a label point in its record. Formats 18 and 19
    // have no such row, so their label offset stays at (0,0).
    struct Case {
        int nFormat;
        CPoint ptLabel;
    } cases[] = {{17, CPoint(7, 9)}, {18, CPoint(0, 0)}, {19, CPoint(0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFormat);
        const std::vector<BYTE> bytes = OldLinkRecord(c.nFormat);
        auto pLink = std::make_unique<CFOLinkShape>();
        // Starts at a value other than zero, so the check below can pass only if the lambda ran
        // and set it.
        ULONGLONG nLeft = 99;
        LoadBytes(bytes, [&](CArchive& ar) {
            pLink->Serialize(ar);
            nLeft = ar.GetRemaining();
        });
        // Nothing may be left unread. Together with the values below this shows that the rows were
        // taken in step for each format.
        EXPECT_EQ(nLeft, 0u);
        EXPECT_EQ(pLink->GetStoredFormat(), c.nFormat);
        EXPECT_EQ(pLink->GetLabelOffset(), c.ptLabel);
        EXPECT_EQ(LinkNumbersOf(pLink.get()), (LinkEndNumbers{3, 4, 1, 2}));
        EXPECT_EQ(pLink->GetAutoLayoutState(), 0);
        EXPECT_EQ(LinkTestPoints(pLink.get()), (LinkPointList{CPoint(10, 20), CPoint(110, 20)}));
        // The link is loaded alone, without a page that could look up shape 3 and port 1. The
        // numbers are kept as read and the end stays free.
        EXPECT_EQ(pLink->GetStartPort(), nullptr);
    }
}

TEST(LinkArchive, APageWithLinkedShapesComesBackWithEachPortListingItsLinkOnce)
{
    std::vector<BYTE> bytes;
    {
        CFODataModel page;
        CFODrawPortsShape* a = NewPortOwner(CRect(0, 0, 100, 50));
        AddPortAt(a, CPoint(0, 25));
        // The link starts at the second port of its shape, so that port number 1 has to survive
        // the trip. Reading it back as 0 would attach the link to the other port.
        CFOPortShape* a1 = AddPortAt(a, CPoint(100, 25));
        CFODrawPortsShape* b = NewPortOwner(CRect(200, 0, 260, 40));
        CFOPortShape* b0 = AddPortAt(b, CPoint(200, 20));
        page.AddShape(a);
        page.AddShape(b);
        CFOLinkShape* pLink = LinkTestNew({CPoint(100, 25), CPoint(200, 20)});
        page.AddShape(pLink);
        LinkTestAttach(pLink, a1, true);
        LinkTestAttach(pLink, b0, false);
        pLink->SetPropEndArrow(3);
        // A free link on the same page. It must come back with both ends null and not pick up a
        // port from the linked one.
        page.AddShape(LinkTestNew({CPoint(0, 100), CPoint(50, 120)}));
        bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetShapeCount(), 4);
    auto* a = dynamic_cast<CFODrawPortsShape*>(back.GetShapeAt(0));
    auto* b = dynamic_cast<CFODrawPortsShape*>(back.GetShapeAt(1));
    auto* pLink = dynamic_cast<CFOLinkShape*>(back.GetShapeAt(2));
    auto* pFree = dynamic_cast<CFOLinkShape*>(back.GetShapeAt(3));
    ASSERT_TRUE(a && b && pLink && pFree);
    EXPECT_EQ(pLink->GetStartPort(), a->PortFromNumber(1));
    EXPECT_EQ(pLink->GetEndPort(), b->PortFromNumber(0));
    EXPECT_EQ(pLink->GetStartShape(), a);
    EXPECT_EQ(pLink->GetEndShape(), b);
    // Only the end arrow was set before storing, so one arrow has to come back and the other has
    // to be absent.
    ASSERT_TRUE(pLink->GetEndArrow());
    EXPECT_EQ(pLink->GetStartArrow(), nullptr);
    EXPECT_EQ(LinkPortCount(a->PortFromNumber(0)), 0);
    // Each of the two linked ports has to list the link exactly once. An attachment made twice
    // during reading would give a count of 2.
    for (CFODrawShape* pPort : {a->PortFromNumber(1), b->PortFromNumber(0)}) {
        ASSERT_EQ(LinkPortCount(pPort), 1);
        EXPECT_EQ(FOAsPort(pPort)->GetLinkAt(0), pLink);
    }
    EXPECT_EQ(pFree->GetStartPort(), nullptr);
    EXPECT_EQ(pFree->GetEndPort(), nullptr);
}

// Every kind of link, between two shapes and free, written with its page, read back and
// written again: the second file is the first, and each link keeps its rotation centre. The left
// shape's odd extent and the links' even ones take both roundings of a centre halved from the
// bounds.
TEST(LinkArchive, EveryLinkKindReadBackIsWrittenAsItWasRead)
{
    int nKinds = 0;
    // Walks a range of ids and asks FOIsLinkType about each instead of naming the kinds. A new
    // kind with an id below 1000 is covered without a change here, while one from 1000 upwards
    // would need a wider range.
    for (int nType = 0; nType < 1000; ++nType) {
        if (!FOIsLinkType(nType))
            continue;
        ++nKinds;
        SCOPED_TRACE(nType);
        std::vector<BYTE> first;
        LinkPointList centres;
        {
            CFODataModel page;
            CFODrawPortsShape* pLeft = NewPortOwner(CRect(0, 0, 41, 41));
            CFODrawPortsShape* pRight = NewPortOwner(CRect(200, 0, 240, 40));
            CFOPortShape* pStart = AddPortAt(pLeft, CPoint(41, 20));
            CFOPortShape* pEnd = AddPortAt(pRight, CPoint(200, 20));
            page.AddShape(pLeft);
            page.AddShape(pRight);
            for (const LinkPointList& line : {LinkPointList{CPoint(41, 20), CPoint(200, 20)},
                                              LinkPointList{CPoint(30, 100), CPoint(70, 140)}}) {
                FOPPointList points;
                for (const CPoint& pt : line)
                    points.Add(pt);
                // Only the first line starts at (41,20), where the left shape's port is, so it
                // alone gets the two ports. The second line is made with free ends.
                const bool bLinked = line.front() == CPoint(41, 20);
                ASSERT_EQ(page.CreateLinkShapeByType(nType, points, bLinked ? pStart : nullptr,
                                                     bLinked ? pEnd : nullptr, 0), 1);
            }
            // Taken before the page is stored and destroyed. The list covers all four shapes, the
            // two owners first and then the two links.
            for (int i = 0; i < page.GetShapeCount(); ++i)
                centres.push_back(page.GetShapeAt(i)->GetRotateCenter());
            first = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
        }
        std::vector<BYTE> second;
        {
            CFODataModel back;
            LoadBytes(first, [&](CArchive& ar) { back.Serialize(ar); });
            ASSERT_EQ(back.GetShapeCount(), 4);
            LinkPointList backCentres;
            for (int i = 0; i < back.GetShapeCount(); ++i)
                backCentres.push_back(back.GetShapeAt(i)->GetRotateCenter());
            // Compared as text so that a centre that moved by one unit is named in the failure. It
            // is checked before the second store, which tells a wrong centre apart from any other
            // difference in the bytes.
            EXPECT_EQ(LinkTestDescribe(backCentres), LinkTestDescribe(centres));
            second = StoreBytes([&](CArchive& ar) { back.Serialize(ar); });
        }
        // A plain true or false check, which keeps a failure from printing two whole files of
        // bytes.
        EXPECT_TRUE(second == first);
    }
    // Fails if FOIsLinkType accepted no id at all, since the loop would then have passed without
    // testing anything.
    EXPECT_GT(nKinds, 0);
}

// Two port owners and a link between their ports, added to a page or a band.
struct LinkedPair {
    // Plain pointers into the page or band that took the shapes. They hold no reference and are
    // good only while that holder keeps the shapes.
    CFOPortShape* pStart;
    CFOPortShape* pEnd;
    CFOLinkShape* pLink;
};

// Works with any holder that has AddShape. With bLinkFirst the link gets index 0 and its owners 1
// and 2, so a reader meets the link before the ports it refers to. An attachment made while the
// link itself is being read would find no port in that order.
template <class Holder>
LinkedPair AddLinkedPair(Holder& holder, bool bLinkFirst = false)
{
    CFODrawPortsShape* a = NewPortOwner(CRect(0, 0, 100, 50));
    CFOPortShape* a0 = AddPortAt(a, CPoint(100, 25));
    CFODrawPortsShape* b = NewPortOwner(CRect(200, 0, 260, 40));
    CFOPortShape* b0 = AddPortAt(b, CPoint(200, 20));
    CFOLinkShape* pLink = LinkTestNew({CPoint(100, 25), CPoint(200, 20)});
    if (bLinkFirst)
        holder.AddShape(pLink);
    holder.AddShape(a);
    holder.AddShape(b);
    if (!bLinkFirst)
        holder.AddShape(pLink);
    // The ends are attached only when all three shapes are in the holder, whichever order they
    // were added in.
    LinkTestAttach(pLink, a0, true);
    LinkTestAttach(pLink, b0, false);
    return {a0, b0, pLink};
}

// The holder has a linked pair of its own: its link on its owners' ports, each holding it alone.
template <class Holder>
void ExpectLinkedPair(Holder& holder, bool bLinkFirst = false)
{
    // An ASSERT in this helper leaves only the helper, not the test that called it. The checks
    // that follow rely on there being three shapes.
    ASSERT_EQ(holder.GetShapeCount(), 3);
    // With the link first the owners are at 1 and 2 and the link at 0. Otherwise the owners are at
    // 0 and 1 and the link at 2.
    const int nFirstOwner = bLinkFirst ? 1 : 0;
    auto* ca = dynamic_cast<CFODrawPortsShape*>(holder.GetShapeAt(nFirstOwner));
    auto* cb = dynamic_cast<CFODrawPortsShape*>(holder.GetShapeAt(nFirstOwner + 1));
    auto* cLink = dynamic_cast<CFOLinkShape*>(holder.GetShapeAt(bLinkFirst ? 0 : 2));
    ASSERT_TRUE(ca && cb && cLink);
    EXPECT_EQ(cLink->GetStartPort(), ca->PortFromNumber(0));
    EXPECT_EQ(cLink->GetEndPort(), cb->PortFromNumber(0));
    ASSERT_EQ(LinkPortCount(ca->PortFromNumber(0)), 1);
    EXPECT_EQ(FOAsPort(ca->PortFromNumber(0))->GetLinkAt(0), cLink);
    EXPECT_EQ(LinkPortCount(cb->PortFromNumber(0)), 1);
}

TEST(LinkArchive, ACopiedPageLinksTheCopiedPortsAndLeavesTheSourcesAlone)
{
    CFODataModel source;
    const LinkedPair pair = AddLinkedPair(source);
    CFOPortShape* const a0 = pair.pStart;
    CFOPortShape* const b0 = pair.pEnd;
    CFOLinkShape* const pLink = pair.pLink;

    // The copy constructor numbers the source; a later copy into a page that has shapes of
    // its own finds the ports by those numbers.
    std::unique_ptr<CFODataModel> clone(source.Clone());
    CFODataModel page;
    // A shape the page had before the copy. ExpectLinkedPair wants exactly three shapes with the
    // owners at the front, so the copy has to replace this one; adding to it would give four.
    page.AddShape(NewPortOwner(CRect(0, 0, 5, 5)));
    page.CopyFrom(source);
    for (CFODataModel* pCopy : {clone.get(), &page}) {
        SCOPED_TRACE(pCopy == &page ? "copied into a page" : "clone");
        ExpectLinkedPair(*pCopy);
    }
    // Destroys one copy before the source's ports are looked at. If its link were attached to a
    // source port, taking it away would change the lists checked next.
    clone.reset();
    for (CFODrawShape* pPort : {static_cast<CFODrawShape*>(a0), static_cast<CFODrawShape*>(b0)}) {
        ASSERT_EQ(LinkPortCount(pPort), 1) << "the source's ports keep their own link only";
        EXPECT_EQ(FOAsPort(pPort)->GetLinkAt(0), pLink);
    }
}

// A background band keeps its linked shapes linked however it is stored or copied: with its
// page, on its own without a page, cloned, and with a copied page.
TEST(LinkArchive, ABandStoredOrCopiedKeepsItsLinksOnTheCopiedPorts)
{
    // Each case gives its own way of making the second page, and its function returns a page whose
    // band is then checked. The source is passed by reference because storing the band alone
    // changes it for a moment.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CFODataModel>(CFODataModel& source)> copy;
    } cases[] = {
        {"stored with its page",
         [](CFODataModel& source) {
             const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { source.Serialize(ar); });
             auto p = std::make_unique<CFODataModel>();
             LoadBytes(bytes, [&](CArchive& ar) { p->Serialize(ar); });
             return p;
         }},
        {"stored alone",
         [](CFODataModel& source) {
             CFOBackShape& band = *source.GetMasterShape();
             // Without a model the band has to store and restore its links by itself. The page is
             // set again right after the store, before the source is used or destroyed further.
             band.SetModel(nullptr);
             const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { band.Serialize(ar); });
             band.SetModel(&source);
             auto p = std::make_unique<CFODataModel>();
             // Read into the band that the new page already has, so the shapes belong to a page
             // again once reading is done.
             LoadBytes(bytes, [&](CArchive& ar) { p->GetMasterShape()->Serialize(ar); });
             return p;
         }},
        {"cloned",
         [](CFODataModel& source) {
             auto p = std::make_unique<CFODataModel>();
             // The clone is made for the new page, which is passed to Clone, and then takes the
             // place of that page's own band.
             p->SetMasterShape(source.GetMasterShape()->Clone(p.get()));
             return p;
         }},
        {"with a copied page", [](CFODataModel& source) { return std::unique_ptr<CFODataModel>(source.Clone()); }},
    };
    // Four ways of copying times two orders of the shapes. With the link first the ports come
    // after it in the band, so the order in which they are met must not matter.
    for (const Case& c : cases)
        for (const bool bLinkFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bLinkFirst ? ", link first" : ", link last"));
            CFODataModel source;
            AddLinkedPair(*source.GetMasterShape(), bLinkFirst);
            std::unique_ptr<CFODataModel> pCopy = c.copy(source);
            ExpectLinkedPair(*pCopy->GetMasterShape(), bLinkFirst);
        }
}

// --- Ends on ports

TEST(LinkEnds, PortsRefuseEndsByConnectTypeAndCapacity)
{
    // As the cases use them, connect type 1 refuses a start, 2 refuses an end and 0 takes both,
    // while a most-links value of -1 sets no limit. Each refusal by type has a counterpart where
    // the other end is accepted at the same type, so a port that refused everything would fail
    // too.
    struct Case {
        const char* name;
        bool bStart;
        int nConnectType;
        int nMostLinks;
        bool bThroughShape;  // ConnectStartToShape / ConnectEndToShape onto a centre port
        bool bTaken;
    } cases[] = {
        {"start on an in-only port", true, 1, -1, false, false},
        {"end on an out-only port", false, 2, -1, false, false},
        {"start on an out-only port", true, 2, -1, false, true},
        {"end on an in-only port", false, 1, -1, false, true},
        {"start on a full port", true, 0, 1, false, false},
        {"end on a port with room", false, 0, 2, false, true},
        {"start on an in-only centre port", true, 1, -1, true, false},
        {"end on a full centre port", false, 0, 1, true, false},
        {"end on a centre port", false, 0, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkTestRef<CFODrawPortsShape> owner(NewPortOwner(CRect(0, 0, 100, 100)));
        CFOPortShape* pNew = AddPortAt(owner.get(), CPoint(50, 50));
        // A ratio of one half both ways makes this the port that GetCenterPort returns, which the
        // cases going through the shape depend on.
        pNew->SetPortRatio(0.5, 0.5);
        pNew->SetPropInt(P_ID_PORT_CONNECT_TYPE, c.nConnectType);
        pNew->SetPropInt(P_ID_PORT_CONNECT_NUMBER, c.nMostLinks);
        // The end starts on another shape than the one it moves to.
        LinkTestRef<CFODrawPortsShape> other(NewPortOwner(CRect(300, 0, 400, 100)));
        CFOPortShape* pFar = AddPortAt(other.get(), CPoint(300, 50));
        CFOPortShape* pOld = AddPortAt(other.get(), CPoint(400, 50));
        // Another link makes a port of capacity 1 full.
        LinkTestRef<CFOLinkShape> occupant(LinkTestNew({CPoint(50, 50), CPoint(300, 50)}));
        // The port is filled only when its capacity is 1. In the case with capacity 2 it is still
        // empty, so the tested end finds room.
        if (c.nMostLinks == 1)
            LinkTestAttach(occupant.get(), pNew, true);

        LinkTestRef<CFOLinkShape> link(LinkTestNew({CPoint(0, 50), CPoint(300, 50)}));
        // The end under test begins on pOld and the other end on pFar. For a case with bStart the
        // start is on pOld and the end on pFar; otherwise it is the other way round.
        LinkTestAttach(link.get(), c.bStart ? pOld : pFar, true);
        LinkTestAttach(link.get(), c.bStart ? pFar : pOld, false);
        if (c.bThroughShape) {
            ASSERT_EQ(owner->GetCenterPort(), pNew);
            if (c.bStart)
                link->ConnectStartToShape(owner.get());
            else
                link->ConnectEndToShape(owner.get());
        } else {
            LinkTestAttach(link.get(), pNew, c.bStart);
        }
        // Through the shape the old port is left first, so a refusal leaves the end free.
        CFODrawShape* pExpected = c.bTaken ? pNew : c.bThroughShape ? nullptr : pOld;
        EXPECT_EQ(c.bStart ? link->GetStartPort() : link->GetEndPort(), pExpected);
        // Attached and listed in pairs.
        EXPECT_EQ(FOAsPort(pNew)->HasLink(link.get()), c.bTaken);
        // Leaving the old port is part of connecting through the shape, so only these cases check
        // that the old port has dropped the link from its list, also when the new one refused it.
        if (c.bThroughShape) {
            EXPECT_FALSE(FOAsPort(pOld)->HasLink(link.get()));
        }
    }
}

TEST(LinkEnds, ALinkDestroyedWhileAttachedLeavesBothPorts)
{
    LinkTestRef<CFODrawPortsShape> a(NewPortOwner(CRect(0, 0, 100, 50)));
    LinkTestRef<CFODrawPortsShape> b(NewPortOwner(CRect(200, 0, 300, 50)));
    CFOPortShape* pa = AddPortAt(a.get(), CPoint(100, 25));
    CFOPortShape* pb = AddPortAt(b.get(), CPoint(200, 25));
    // Kept as a plain pointer on purpose. The test destroys the link itself, and a LinkTestRef
    // would release it once more at the end of the scope.
    CFOLinkShape* pLink = LinkTestNew({CPoint(100, 25), CPoint(200, 25)});
    LinkTestAttach(pLink, pa, true);
    LinkTestAttach(pLink, pb, false);
    ASSERT_EQ(LinkPortCount(pa), 1);
    FOIUnknown::FODeleteSelf(pLink);
    // Both counts must drop to 0 with the link. An entry left behind would be a pointer to a freed
    // object in a port that lives until the end of the test.
    EXPECT_EQ(LinkPortCount(pa), 0);
    EXPECT_EQ(LinkPortCount(pb), 0);
    // The ports and their owners go afterwards without touching the freed link.
}

// A link made from a port back to the same port: when the port goes first, neither end keeps it.
TEST(LinkEnds, APortGoingAwayFreesBothEndsOfALinkBackToItself)
{
    // On the heap so that the page, and the ports with it, can be destroyed in the middle of the
    // test.
    auto* pPage = new CFODataModel;
    FacingPorts facing(*pPage);
    ASSERT_EQ(pPage->CreateLinkShapeByType(91, facing.points, facing.pStart, facing.pStart, 0), 1);
    // FacingPorts has put two shapes on the page, so the new link is at index 2. The reference
    // keeps the link alive when the page is deleted, which is what allows its ends to be read
    // afterwards.
    LinkTestRef<CFODrawShape> link(pPage->GetShapeAt(2));
    FOLinkOps* pLink = FOAsLink(link.get());
    ASSERT_EQ(pLink->GetStartPort(), facing.pStart);
    ASSERT_EQ(pLink->GetEndPort(), facing.pStart);
    delete pPage;
    // The one port stood at both ends, so freeing just the first end that matches would leave the
    // other pointing at a deleted port.
    EXPECT_EQ(pLink->GetStartPort(), nullptr);
    EXPECT_EQ(pLink->GetEndPort(), nullptr);
}

// --- Made by the page from a link type id

namespace {

// Returns -1 when GetPropInt leaves the value alone, so a property that is not there does not pass
// for arrow style 0.
int LinkTestPropInt(CFODrawShape* pShape, int nPropId)
{
    int n = -1;
    pShape->GetPropInt(n, nPropId);
    return n;
}

}  // namespace

TEST(LinkFactory, EachLinkTypeIdMakesItsClassBetweenThePortsWithTheArrowsOfTheMode)
{
    struct Row {
        int nType;
        const char* pClass;
    };
    // Pairs each id with the class that has to be made for it. A kind added to the page's factory
    // needs a row here to be covered, since the loop runs over this table and not over the ids.
    const Row rows[] = {
        {91, "CFOLinkShape"},
        {92, "CFOUpRightLinkShape"},
        {93, "CFOCornerLinkShape"},
        {94, "CFOBezierLinkShape"},
        {208, "CFOTurnCornerLinkShape"},
        {209, "CFOPBreakCenterLinkShape"},
        {225, "CFOPNewSingleArrowLinkShape"},
        {226, "CFOPNewReverseSingleArrowLinkShape"},
        {227, "CFOPNewDoubleArrowLinkShape"},
        {228, "CFOPCommLinkShape"},
        {230, "CFOPExtLinkShape"},
        {231, "CFOPExtCornerLinkShape"},
        {233, "CFOPNewCurveLinkShape"},
        {234, "CFOPNewLinearLinkShape"},
        {235, "CFOPNewSimpleLinkShape"},
        {236, "CFOPRoundUpRightLinkShape"},
        {237, "CFORoundTurnCornerLinkShape"},
        {243, "CFOPExtBezierLinkShape"},
        {250, "CFOPArcLinkShape"},
        {254, "CFOPExtTwoAnchorBezierLinkShape"},
        {255, "CFOPCenterArrowLink"},
        {259, "CFOPVertDynamicLinkShape"},
        {260, "CFOPHorzDynamicLinkShape"},
        {261, "CFOPSideLinkShape"},
        {262, "CFOPNewLinkShape"},
        {263, "CFOSignLinkShape"},
        {268, "CFOPipeLinkShape"},
        {270, "CFOPCurvedLinkShape"},
        {271, "CFOPLiquidLinkShape"},
        {332, "CFOArrowFlowLinkShape"},
    };
    // The band kinds keep the arrows their class gives them in every mode.
    const std::vector<int> ownArrows = {225, 226, 227, 228, 233, 234};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nType);
        CFODataModel page;
        FacingPorts facing(page);
        auto& [pStart, pEnd, points] = facing;
        ASSERT_EQ(page.CreateLinkShapeByType(row.nType, points, pStart, pEnd, 0), 1);
        ASSERT_EQ(page.GetShapeCount(), 3);
        CFODrawShape* pMade = page.GetShapeAt(2);
        EXPECT_STREQ(pMade->GetRuntimeClass()->m_lpszClassName, row.pClass);
        EXPECT_EQ(pMade->GetShapeType(), row.nType);
        EXPECT_EQ(pMade->GetCaptionText(), CString());
        FOLinkOps* pLink = FOAsLink(pMade);
        ASSERT_NE(pLink, nullptr);
        EXPECT_EQ(pLink->GetStartPort(), pStart);
        EXPECT_EQ(pLink->GetEndPort(), pEnd);
        EXPECT_TRUE(pStart->HasLink(pMade));
        EXPECT_TRUE(pEnd->HasLink(pMade));

        // The link made in mode 0 gives the arrows that come with the class. They are the values
        // expected wherever a mode leaves an arrow alone, so the table does not need to list them.
        const int nClassStart = LinkTestPropInt(pMade, P_ID_STARTARROW);
        const int nClassEnd = LinkTestPropInt(pMade, P_ID_ENDARROW);
        const bool bOwn = std::find(ownArrows.begin(), ownArrows.end(), row.nType) != ownArrows.end();
        for (int nMode : {1, 2, 3}) {
            SCOPED_TRACE(nMode);
            // Made without ports, since only the arrow properties matter here. Each call adds one
            // more link to the page, which is why the last shape is the one looked at.
            ASSERT_EQ(page.CreateLinkShapeByType(row.nType, points, nullptr, nullptr, nMode), 1);
            CFODrawShape* pFree = page.GetShapeAt(page.GetShapeCount() - 1);
            // Mode 1 sets the end arrow to style 3, mode 2 sets both arrows and mode 3 sets
            // neither. Id 91 in mode 1 thus has 3 at the end and the class value at the start,
            // while id 225 keeps its class values in all three modes.
            const bool bEnd = !bOwn && (nMode == 1 || nMode == 2);
            const bool bStartToo = !bOwn && nMode == 2;
            EXPECT_EQ(LinkTestPropInt(pFree, P_ID_ENDARROW), bEnd ? 3 : nClassEnd);
            EXPECT_EQ(LinkTestPropInt(pFree, P_ID_STARTARROW), bStartToo ? 3 : nClassStart);
        }
    }
}

// Both ports on shapes of one composite: the link goes into it, and undo takes it out again.
TEST(LinkFactory, ALinkBetweenTwoShapesOfOneCompositeGoesIntoIt)
{
    CFODataModel page;
    auto* pGroup = new CFOCompositeShape;
    CFODrawPortsShape* pLeft = NewPortOwner(CRect(0, 0, 40, 40));
    CFODrawPortsShape* pRight = NewPortOwner(CRect(200, 0, 240, 40));
    CFOPortShape* pStart = AddPortAt(pLeft, CPoint(40, 20));
    CFOPortShape* pEnd = AddPortAt(pRight, CPoint(200, 20));
    pGroup->AddChild(pLeft);
    pGroup->AddChild(pRight);
    page.AddShape(pGroup);
    FOPPointList points;
    points.Add(CPoint(40, 20));
    points.Add(CPoint(200, 20));
    ASSERT_EQ(page.CreateLinkShapeByType(92, points, pStart, pEnd, 0), 1);
    // The page still has only the composite at its top level. The link became the composite's
    // third child, after the two owners.
    EXPECT_EQ(page.GetShapeCount(), 1);
    ASSERT_EQ(pGroup->GetChildCount(), 3);
    CFODrawShape* pLink = pGroup->GetChildAt(2);
    EXPECT_EQ(pLink->GetParentShape(), pGroup);
    EXPECT_TRUE(pStart->HasLink(pLink));
    // One step has to take back all of it: the child in the composite and the entries at both
    // ports.
    page.GetHistory().UndoSteps(1);
    EXPECT_EQ(pGroup->GetChildCount(), 2);
    EXPECT_EQ(LinkPortCount(pStart), 0);
    EXPECT_EQ(LinkPortCount(pEnd), 0);
    page.GetHistory().RedoSteps(1);
    ASSERT_EQ(pGroup->GetChildCount(), 3);
    // The child is fetched again instead of using pLink, so the check does not depend on redo
    // bringing back the same object.
    EXPECT_TRUE(pStart->HasLink(pGroup->GetChildAt(2)));
    EXPECT_TRUE(pEnd->HasLink(pGroup->GetChildAt(2)));
    EXPECT_EQ(page.GetShapeCount(), 1);
}

// --- Routes

struct LinkRouteEnd {
    CRect rcOwner;  // empty: a free end
    CPoint ptPort;
};

TEST(LinkRoute, ComputeRouteWalksTheLatticeAndTakesItsDetours)
{
    const LinkRouteEnd kFree{CRect(), CPoint()};
    // The numbers follow from the ends and the owners. From (0,0) to (100,50) the width is larger,
    // so the turn is at half of it, x = 50; from (0,100) to (20,0) the height is larger and the
    // turn is at y = 50. Between owners with tops at 0 and -10 the detour runs at the higher top,
    // y = -10. With both ends facing right, x = 120 is midway between 40 and 200, and y = 0 is the
    // port's 20 less half of the height 40. Repeated points are part of the expected result.
    struct Case {
        const char* name;
        LinkPointList points;
        LinkRouteEnd start, end;
        LinkPointList expected;
        bool bTracking = false;  // the route of the tracking copy, no end dragged
    } cases[] = {
        {"one row", {CPoint(0, 0), CPoint(100, 0)}, kFree, kFree, {CPoint(0, 0), CPoint(100, 0)}},
        {"below right, wider than high",
         {CPoint(0, 0), CPoint(100, 50)},
         kFree,
         kFree,
         {CPoint(0, 0), CPoint(50, 0), CPoint(50, 50), CPoint(100, 50)}},
        {"above right, higher than wide",
         {CPoint(0, 100), CPoint(20, 0)},
         kFree,
         kFree,
         {CPoint(0, 100), CPoint(0, 50), CPoint(20, 50), CPoint(20, 0)}},
        {"equal ends", {CPoint(10, 10), CPoint(10, 10)}, kFree, kFree, LinkPointList(6, CPoint(10, 10))},
        {"ends facing away between owners 40 and 60 high",
         {CPoint(100, 20), CPoint(340, 20)},
         {CRect(100, 0, 140, 40), CPoint(100, 20)},
         {CRect(300, -10, 340, 50), CPoint(340, 20)},
         {CPoint(100, 20), CPoint(100, 20), CPoint(100, -10), CPoint(340, -10), CPoint(340, 20), CPoint(340, 20)}},
        {"a port at a square owner's corner leaves vertically",
         {CPoint(100, 0), CPoint(300, -50)},
         {CRect(0, 0, 100, 100), CPoint(100, 0)},
         kFree,
         {CPoint(100, 0), CPoint(100, -50), CPoint(300, -50)}},
        {"both ends facing right, S left of E: over the start shape's half height",
         {CPoint(40, 20), CPoint(240, 20)},
         {CRect(0, 0, 40, 40), CPoint(40, 20)},
         {CRect(200, -10, 240, 50), CPoint(240, 20)},
         {CPoint(40, 20), CPoint(120, 20), CPoint(120, 0), CPoint(240, 0), CPoint(240, 20), CPoint(240, 20)}},
        {"start facing right below and right of an end facing left: round the top of both",
         {CPoint(240, 120), CPoint(0, 20)},
         {CRect(200, 100, 240, 140), CPoint(240, 120)},
         {CRect(0, 0, 40, 40), CPoint(0, 20)},
         {CPoint(240, 120), CPoint(240, 120), CPoint(240, 0), CPoint(0, 0), CPoint(0, 20), CPoint(0, 20)}},
        {"the tracking route of the same ends takes the lattice's corners only",
         {CPoint(240, 120), CPoint(0, 20)},
         {CRect(200, 100, 240, 140), CPoint(240, 120)},
         {CRect(0, 0, 40, 40), CPoint(0, 20)},
         {CPoint(240, 120), CPoint(240, 70), CPoint(0, 70), CPoint(0, 20), CPoint(0, 20)},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LinkTestRef can be neither copied nor moved, so the vector holds pointers to it. The
        // vector is declared before the link, so the owners outlive the link within each case.
        std::vector<std::unique_ptr<LinkTestRef<CFODrawPortsShape>>> owners;
        CFODrawShape* ports[2] = {nullptr, nullptr};
        const LinkRouteEnd* ends[2] = {&c.start, &c.end};
        for (int i = 0; i < 2; ++i) {
            // An empty rectangle marks a free end: no owner is made and the port stays null.
            if (ends[i]->rcOwner.IsRectEmpty())
                continue;
            owners.push_back(std::make_unique<LinkTestRef<CFODrawPortsShape>>(NewPortOwner(ends[i]->rcOwner)));
            ports[i] = AddPortAt(owners.back()->get(), ends[i]->ptPort);
        }
        LinkTestRef<CFOLinkShape> link(LinkTestNew(c.points));
        for (int i = 0; i < 2; ++i)
            if (ports[i])
                LinkTestAttach(link.get(), ports[i], i == 0);
        if (c.bTracking) {
            // The path before tracking, kept to show that routing the tracking copy leaves the
            // committed points alone.
            const LinkPointList committed = LinkTestPoints(link.get());
            link->ResetTrackPoints();
            // The index is passed by pointer; -1 matches no end, so neither is treated as being
            // dragged. The expected track turns at y = 70, halfway between the ends' 120 and 20,
            // where the committed route of the same ends goes round at y = 0.
            const int nDragged = -1;
            ASSERT_TRUE(link->ComputeRouteFromPorts(&nDragged));
            LinkPointList track;
            for (int i = 0; i < link->GetTrackPointCount(); ++i)
                track.push_back(CPoint(link->GetTrackPointArray()[i]));
            EXPECT_EQ(LinkTestDescribe(track), LinkTestDescribe(c.expected));
            EXPECT_EQ(LinkTestDescribe(LinkTestPoints(link.get())), LinkTestDescribe(committed));
            continue;
        }
        ASSERT_TRUE(link->ComputeRoute());
        EXPECT_EQ(LinkTestDescribe(LinkTestPoints(link.get())), LinkTestDescribe(c.expected));
    }
}

TEST(LinkRoute, RecalcRouteClipsACentrePortEndToTheOwnersOutline)
{
    LinkTestRef<CFODrawPortsShape> owner(NewPortOwner(CRect(0, 0, 100, 100)));
    CFOPortShape* pCentre = AddPortAt(owner.get(), CPoint(50, 50));
    pCentre->SetPortRatio(0.5, 0.5);
    // The line from the centre (50,50) toward (40,200) crosses the bottom edge y = 100 after a
    // third of its way, near x = 47. The new start has to lie just below that edge.
    LinkTestRef<CFOLinkShape> link(LinkTestNew({CPoint(0, 0), CPoint(40, 200), CPoint(300, 50)}));
    LinkTestAttach(link.get(), pCentre, true);
    ASSERT_TRUE(link->RerouteEnds());
    // Leaves the bottom edge toward the next point, the end gap further out; the rest stays.
    const LinkPointList points = LinkTestPoints(link.get());
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1], CPoint(40, 200));
    EXPECT_EQ(points[2], CPoint(300, 50));
    EXPECT_GT(points[0].y, 100);
    // The extra 1 allows for rounding to whole units when the gap is measured along a slanting
    // line.
    EXPECT_LE(points[0].y, 100 + link->GetEndGap() + 1);
    auto pShort = std::make_unique<CFOLinkShape>();
    // One point is not a path. Both routing calls have to report failure for it and not read a
    // second point.
    pShort->SetPointCount(1);
    EXPECT_FALSE(pShort->RerouteEnds());
    EXPECT_FALSE(pShort->ComputeRoute());
}

TEST(LinkRoute, CornersMidPointsAndSidePoints)
{
    // The first pair is 100 wide and 50 high, so the two corners are at x = 50, half of the width.
    // Ends on one row need no corner and keep their two points.
    struct CornerCase {
        LinkPointList ends;
        LinkPointList expected;
    } corners[] = {
        {{CPoint(0, 0), CPoint(100, 50)}, {CPoint(0, 0), CPoint(50, 0), CPoint(50, 50), CPoint(100, 50)}},
        {{CPoint(0, 0), CPoint(100, 0)}, {CPoint(0, 0), CPoint(100, 0)}},
    };
    for (const CornerCase& c : corners) {
        LinkTestRef<CFOLinkShape> link(LinkTestNew(c.ends));
        link->RouteCorners();
        EXPECT_EQ(LinkTestDescribe(LinkTestPoints(link.get())), LinkTestDescribe(c.expected));
    }

    // The middle is measured along the path, not between its ends. The last path is 20 long, so
    // its middle is 10 from the start, exactly on the corner (10,0); halfway between its ends
    // would be (5,5).
    struct MidCase {
        LinkPointList path;
        CPoint mid;
    } mids[] = {
        {{CPoint(0, 0), CPoint(10, 0)}, CPoint(5, 0)},
        {{CPoint(0, 0), CPoint(0, -10)}, CPoint(0, -5)},
        {{CPoint(0, 0), CPoint(10, 0), CPoint(10, 10)}, CPoint(10, 0)},
    };
    for (const MidCase& c : mids) {
        LinkTestRef<CFOLinkShape> link(LinkTestNew(c.path));
        EXPECT_EQ(link->GetPathMidPoint(), c.mid) << LinkTestDescribe(c.path);
    }

    const CRect rc(0, 0, 100, 50);
    // Code 3 gives the middle of the right edge, (100,25). Codes 8, 9 and -1 name no side and fall
    // back to the centre of the rectangle, (50,25).
    struct SideCase {
        int nCode;
        CPoint pt;
    } sides[] = {{9, CPoint(50, 25)}, {-1, CPoint(50, 25)}, {8, CPoint(50, 25)}, {3, CPoint(100, 25)}};
    for (const SideCase& c : sides)
        EXPECT_EQ(CFOLinkShape::GetRectSidePoint(rc, c.nCode), c.pt) << c.nCode;
}

// --- Drawing

// Notes the polylines and fills handed to the proxy.
class LinkNotingProxy : public CFOPVisualProxy {
    // The proxy is installed by its runtime class and not as an object, so the class has to be
    // creatable by MFC at run time.
    DECLARE_DYNCREATE(LinkNotingProxy)
public:
    void DrawPolyline(CDC* pDC, const POINT* pPoints, int nCount) override
    {
        // Copies the points, since the caller's array need not outlive the call. The base class
        // still does the drawing, so the output is the same as without the notes.
        s_polylines.emplace_back(pPoints, pPoints + nCount);
        CFOPVisualProxy::DrawPolyline(pDC, pPoints, nCount);
    }
    void FillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                     UINT nFillType, CBrush* pBrush) override
    {
        s_fills.emplace_back(pPoints, pPoints + nCount);
        CFOPVisualProxy::FillPolygon(pDC, pPoints, nCount, crColor1, crColor2, nFillType, pBrush);
    }
    // Static because the tests do not hold the proxy object that gets installed. The lists
    // therefore outlast a single test and have to be emptied before each use.
    static inline std::vector<std::vector<POINT>> s_polylines;
    static inline std::vector<std::vector<POINT>> s_fills;
};
IMPLEMENT_DYNCREATE(LinkNotingProxy, CFOPVisualProxy)

class LinkDraw : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(LinkNotingProxy)));
        LinkNotingProxy::s_polylines.clear();
        LinkNotingProxy::s_fills.clear();
    }
    // Puts the plain proxy back, so tests that run later do not draw through the noting one.
    void TearDown() override { FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy)); }
};

TEST_F(LinkDraw, TheLineEndsAtTheBasesOfItsArrows)
{
    // With a start arrow of length n on the path from (10,50) to (190,50), the step (1,0) puts the
    // start of the line at (10 + n, 50). In the last case the start moves down by its arrow's
    // length and the end moves left from (100,110) by its own.
    struct Case {
        const char* name;
        LinkPointList path;
        int nStartStyle, nEndStyle;
        CPoint dirStart, dirEnd;  // unit steps from the end points along the path
    } cases[] = {
        {"no arrows", {CPoint(10, 50), CPoint(190, 50)}, 0, 0, CPoint(0, 0), CPoint(0, 0)},
        {"start arrow", {CPoint(10, 50), CPoint(190, 50)}, 3, 0, CPoint(1, 0), CPoint(0, 0)},
        {"both arrows, vertical first segment",
         {CPoint(10, 10), CPoint(10, 110), CPoint(100, 110)},
         5,
         3,
         CPoint(0, 1),
         CPoint(-1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case has to drop the lines noted for the one
        // before.
        LinkNotingProxy::s_polylines.clear();
        LinkTestRef<CFOLinkShape> link(LinkTestNew(c.path));
        link->SetPropStartArrow(c.nStartStyle);
        link->SetPropEndArrow(c.nEndStyle);
        link->UpdateCursor();
        // An end without an arrow has a null arrow object and counts as length 0, so its end of
        // the line must stay exactly on the path.
        const int nStart = link->GetStartArrow() ? link->GetStartArrow()->m_nLength : 0;
        const int nEnd = link->GetEndArrow() ? link->GetEndArrow()->m_nLength : 0;
        EXPECT_EQ(nStart > 0, c.nStartStyle > 0);
        CRecordingDC dc(200, 200);
        link->OnDraw(&dc);
        ASSERT_FALSE(LinkNotingProxy::s_polylines.empty());
        // The first polyline handed over is the path itself. Its point count must match the path,
        // as shortening moves the two end points and adds or removes none.
        const std::vector<POINT>& line = LinkNotingProxy::s_polylines.front();
        ASSERT_EQ(line.size(), c.path.size());
        EXPECT_EQ(CPoint(line.front()), c.path.front() + CPoint(c.dirStart.x * nStart, c.dirStart.y * nStart));
        EXPECT_EQ(CPoint(line.back()), c.path.back() + CPoint(c.dirEnd.x * nEnd, c.dirEnd.y * nEnd));
    }
}

TEST_F(LinkDraw, TheLabelBackgroundNeedsACaptionAndTheBackgroundState)
{
    struct Case {
        const char16_t* pszCaption;
        BOOL bBackground;
        bool bFilled;
    } cases[] = {{u"", TRUE, false}, {u"Route", TRUE, true}, {u"Route", FALSE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pszCaption[0] ? "caption " : "no caption ") << c.bBackground);
        LinkNotingProxy::s_fills.clear();
        LinkTestRef<CFOLinkShape> link(LinkTestNew({CPoint(0, 100), CPoint(200, 100)}));
        link->SetCaption(CString(c.pszCaption));
        link->SetLabelBackground(c.bBackground);
        CRecordingDC dc(220, 220);
        link->OnDraw(&dc);
        // The label point and frame are kept in every case.
        EXPECT_EQ(link->GetLabelOffset(), CPoint(100, 100));
        const CRect rc = link->GetLabelFrame();
        EXPECT_FALSE(rc.IsRectEmpty());
        EXPECT_EQ(rc.CenterPoint(), CPoint(100, 100));
        // No arrow is set on this link, so the label's background is the only fill expected.
        // Without a caption or without the state there must be none.
        ASSERT_EQ(LinkNotingProxy::s_fills.size(), c.bFilled ? 1u : 0u);
        if (c.bFilled) {
            const std::vector<POINT>& fill = LinkNotingProxy::s_fills.front();
            // Corners 0 and 2 are opposite each other, so checking these two fixes the whole
            // rectangle as the label frame.
            ASSERT_EQ(fill.size(), 4u);
            EXPECT_EQ(CPoint(fill[0]), rc.TopLeft());
            EXPECT_EQ(CPoint(fill[2]), rc.BottomRight());
        }
    }
}

// A link drawn with its shadow on: the shadow pass strokes the path with the link's own null
// shadow pen, so the path's shadow leaves no mark under either proxy while the line itself is
// drawn; with the plain proxy the arrow head's shadow takes the shadow brush.
TEST(LinkShadow, ThePathsShadowLeavesNoMarkAndTheHeadsShadowTakesTheShadowBrush)
{
    const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0);
    const struct {
        const CRuntimeClass* pProxy;
        bool bHeadInShadowBrush;
    } cases[] = {{RUNTIME_CLASS(CFOPVisualProxy), true}, {RUNTIME_CLASS(CFOPGDIPlusProxy), false}};
    // Switches shadows on for the whole program while the test runs; the old setting comes back
    // when the scope ends.
    const ScopedRestore<BOOL> shadows(FOGetGlobalResources().m_bWithShadow, TRUE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pProxy->m_lpszClassName);
        const ScopedVisualProxy proxy(c.pProxy);
        ASSERT_TRUE(proxy.Installed());
        LinkTestRef<CFOLinkShape> link(LinkTestNew({CPoint(10, 40), CPoint(150, 40)}));
        link->SetPropBool(P_ID_SHADOW, TRUE);
        link->SetPropInt(P_ID_LINE_WIDTH, 3);
        link->SetPropColor(P_ID_SHADOW_COLOR, red);
        link->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 1);
        link->SetPropInt(P_ID_SHADOW_OFFSETX, 0);
        // The shadow falls 8 straight down, from y = 40 to y = 48. With a line width of 3 the line
        // itself reaches only about y = 41, so the two can be told apart by single pixels.
        link->SetPropInt(P_ID_SHADOW_OFFSETY, 8);
        link->SetEndArrowType(3);
        link->UpdateCursor();
        CImageDC dc(200, 100);
        dc.FillSolidRect(0, 0, 200, 100, white);
        link->OnDraw(&dc);
        dc.Flush();
        EXPECT_EQ(dc.GetPixel(80, 40), RGB(0, 0, 0));
        // The place where the path's shadow would fall. It has to be as white as the background
        // under both proxies.
        EXPECT_EQ(dc.GetPixel(80, 48), white);
        if (c.bHeadInShadowBrush)
            EXPECT_EQ(dc.GetPixel(144, 48), red);
    }
}

// The shadow brush is kept from pass to pass and made again after a change of the shadow colour,
// the pattern colour or the brush type; the background colour follows the shadow colour and the
// null shadow pen stays.
TEST(LinkShadow, AChangedShadowPropertyMakesTheNextPassBrush)
{
    const COLORREF kShadow = RGB(200, 0, 0), kPattern = RGB(0, 0, 200), kNew = RGB(1, 2, 3);
    // Brush type 1 takes the shadow colour and type 2 the pattern colour. Going from type 1 to
    // type 2 therefore turns the brush from kShadow to kPattern while the background stays
    // kShadow. The value is an int so that one field can hold a colour or a brush type.
    const struct {
        const char* name;
        int nBrushType;
        int nPropId;
        int nValue;
        COLORREF crBrush, crBackground;
    } cases[] = {
        {"shadow colour", 1, P_ID_SHADOW_COLOR, static_cast<int>(kNew), kNew, kNew},
        {"pattern colour", 2, P_ID_SHADOW_PATTERN_COLOR, static_cast<int>(kNew), kNew, kShadow},
        {"brush type", 1, P_ID_SHADOW_BRUSHTYPE, 2, kPattern, kShadow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkTestRef<CFOLinkShape> link(LinkTestNew({CPoint(10, 40), CPoint(150, 40)}));
        link->SetPropColor(P_ID_SHADOW_COLOR, kShadow);
        link->SetPropColor(P_ID_SHADOW_PATTERN_COLOR, kPattern);
        link->SetPropInt(P_ID_SHADOW_BRUSHTYPE, c.nBrushType);
        CImageDC dc(20, 20);
        struct Pass {
            CBrush* pBrush;
            CPen* pPen;
            LOGBRUSH lb;
            COLORREF crBackground;
        };
        // Prepares the device context, notes what was selected and restores it, as one shadow pass
        // would. The brush's data is copied at once because the link may replace the brush in a
        // later pass.
        const auto pass = [&] {
            link->PrepareShadowDC(&dc);
            Pass p{dc.GetCurrentBrush(), dc.GetCurrentPen(), {}, dc.GetBkColor()};
            p.pBrush->GetLogBrush(&p.lb);
            link->RestoreDrawDC(&dc);
            return p;
        };
        const Pass first = pass();
        const Pass again = pass();
        // With nothing changed in between, the same brush and pen objects have to be selected
        // again, not just equal ones.
        EXPECT_EQ(again.pBrush, first.pBrush);
        EXPECT_EQ(again.pPen, first.pPen);
        // The colours and the brush type have different setters, so the case's property id picks
        // the one to use.
        if (c.nPropId == P_ID_SHADOW_BRUSHTYPE)
            link->SetPropInt(c.nPropId, c.nValue);
        else
            link->SetPropColor(c.nPropId, static_cast<COLORREF>(c.nValue));
        const Pass changed = pass();
        // The new brush is judged by its style and colour. Its address would prove nothing, since
        // a new object may be placed where the old one was.
        EXPECT_EQ(changed.lb.lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(changed.lb.lbColor, c.crBrush);
        EXPECT_EQ(changed.crBackground, c.crBackground);
        EXPECT_EQ(changed.pPen, first.pPen);
    }
}

// The line-like shapes prepare their shadow with their own null pen on a transparent background;
// closed curves keep the plain preparation. Nothing set: a solid brush and the background in
// the button-shadow colour, black text; a restore takes it all back.
TEST(LinkShadow, LineLikeShapesPrepareTheirShadowTransparentWithTheirOwnNullPen)
{
    // Style defaults are switched off so that they cannot supply the shadow's colours here; the
    // old setting returns at the end of the test.
    const ScopedRestore<BOOL> style(FOGetGlobalResources().m_bUseStyleDefaults, FALSE);
    const COLORREF crShadow = FOGetGlobalResources().GetSysColor(COLOR_BTNSHADOW);
    const struct {
        const char* pszClass;
        bool bTransparent;
    } cases[] = {
        {"CFOLinkShape", true}, {"CFOUpRightLinkShape", true}, {"CFOPipeLinkShape", true},
        {"CFOArrowFlowLinkShape", true}, {"CFOBezierLineShape", true}, {"CFOPExtBezierLineShape", true},
        {"CFOLineShape", true}, {"CFOPipeShape", true}, {"CFOPMovePathShape", true}, {"CFOPNewPipeShape", true},
        {"CFOPExtLineShape", true}, {"CFOPLiquidLineShape", true}, {"CFOFreeLineShape", true},
        {"CFODimLineShape", true}, {"CFOPVertDimLineShape", true}, {"CFOPHorzDimLineShape", true},
        {"CFOPRadiusDimLineShape", true}, {"CFOPNewAnchorLineShape", true}, {"CFOPArcShape", true},
        {"CFOPCloudCalloutShape", true}, {"CFOPRectCalloutShape", true}, {"CFOPRoundCalloutShape", true},
        {"CFOCaptionShape", true}, {"CFOPAdvAnchorShape", true}, {"CFOPNewSingleArrowShape", true},
        {"CFOPNewReverseSingleArrowShape", true}, {"CFOPNewDoubleArrowShape", true}, {"CFOPCommShape", true},
        {"CPXBezierCurved", true}, {"CFOCloseBezierShape", false}, {"CFOPExtCloseBezierShape", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszClass);
        // Made by name through the MFC class list, so one table can cover all the classes. An
        // unknown name, or a class that is not a draw shape, gives null and stops at the next
        // line.
        auto* pShape = dynamic_cast<CFODrawShape*>(CRuntimeClass::CreateObject(c.pszClass));
        ASSERT_NE(pShape, nullptr);
        // Paired with the Release at the end of the loop body, which lets each shape go before the
        // next one is made.
        pShape->AddRef();
        CImageDC dc(20, 20);
        // Starts from OPAQUE so that a shape that switches to transparent can be told from one
        // that leaves the mode alone, and so that the restore has something to bring back.
        dc.SetBkMode(OPAQUE);
        CPen* pOldPen = dc.GetCurrentPen();
        pShape->PrepareShadowDC(&dc);
        EXPECT_EQ(dc.GetBkMode(), c.bTransparent ? TRANSPARENT : OPAQUE);
        LOGPEN lp{};
        dc.GetCurrentPen()->GetLogPen(&lp);
        // The null pen is expected of all the classes in the table. Only the background mode
        // differs between the line-like and the closed ones.
        EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_NULL));
        LOGBRUSH lb{};
        dc.GetCurrentBrush()->GetLogBrush(&lb);
        EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(lb.lbColor, crShadow);
        EXPECT_EQ(dc.GetBkColor(), crShadow);
        EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
        pShape->RestoreDrawDC(&dc);
        // The mode and the very pen object from before the preparation have to be back, or the
        // next thing drawn on this context would inherit the shadow's settings.
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
        EXPECT_EQ(dc.GetCurrentPen(), pOldPen);
        pShape->Release();
    }
}

TEST(LinkStates, LabelBorderAndBackgroundToggleByTheirExactNames)
{
    // The state string starts with both names, joined by "@". Applying a name takes it out and
    // applying it again brings it back, so two times "Label Background" gives the full string
    // again. The lower-case name matches nothing and changes nothing, and with both names applied
    // the string is empty, with no "@" left over.
    struct Case {
        std::vector<const char16_t*> applied;
        const char16_t* pszState;
    } cases[] = {
        {{}, u"Label Border@Label Background"},
        {{u"Label Background"}, u"Label Border"},
        {{u"Label Background", u"Label Background"}, u"Label Border@Label Background"},
        {{u"label background"}, u"Label Border@Label Background"},
        {{u"Label Border"}, u"Label Background"},
        {{u"Label Border", u"Label Background"}, u""},
    };
    for (const Case& c : cases) {
        // A new link for each case, because the toggles add up on the same link.
        LinkTestRef<CFOLinkShape> link(LinkTestNew({CPoint(0, 0), CPoint(50, 0)}));
        for (const char16_t* psz : c.applied)
            link->ApplyStyleText(CString(psz));
        EXPECT_EQ(link->GetStateString(), CString(c.pszState)) << c.applied.size();
    }
}

}  // namespace
