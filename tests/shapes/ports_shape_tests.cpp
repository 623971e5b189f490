// Ports on their owners: records, geometry, hits, connect rules, keys, graph walks and marks.
#include "../support/archive_damage.h"
#include "archive_bytes.h"
#include "../support/reference_image.h"
#include "dc.h"
#include "geometry/fomatrix.h"
#include "lines/fopathshape.h"
#include "links/folinkshape.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "ports/folistportshape.h"
#include "ports/folineconnect.h"
#include "ports/folinehandle.h"
#include "ports_support.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"
#include "proxy/visualproxy.h"
#include "shape/focompositeshape.h"

#include <gtest/gtest.h>

#include <QImage>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

// Registers the test link with the archive, so a page can store it and create it again by class
// name. The macro defines members of a class declared outside the unnamed namespace and therefore
// has to stand before that namespace opens.
IMPLEMENT_SERIAL(PortTestLink, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// Switches the making of ports on for a scope. The destructor turns it off without regard to the
// earlier state, so these objects must not be nested: the inner one would end the permission of
// the outer.
struct AllowPorts {
    AllowPorts() { FOGetPortKitOptions().bAllowPorts = TRUE; }
    ~AllowPorts() { FOGetPortKitOptions().bAllowPorts = FALSE; }
};

// p must be a port. The shape base is taken because GetPortAt and the creating calls answer with
// it.
CPoint PortPoint(CFODrawShape* p) { return FOAsPort(p)->GetPortPoint(); }

// --- Archive

TEST(PortArchive, PageRoundTripReattachesLinksByPortNumber)
{
    std::vector<BYTE> bytes;
    {
        // The source page lives only in this block and is gone before the bytes are read, so the
        // pointers checked later can only have come from the record.
        CFODataModel page;
        CFODrawPortsShape* a = NewPortOwner(CRect(0, 0, 100, 50));
        // This port stays without a link. The link sits on port 1, so a reader that ignored the
        // number and took the first port would be noticed.
        AddPortAt(a, CPoint(0, 25));
        CFOPortShape* a1 = AddPortAt(a, CPoint(100, 25));
        CFODrawPortsShape* b = NewPortOwner(CRect(200, 0, 260, 40));
        CFOPortShape* b0 = AddPortAt(b, CPoint(200, 20));
        page.AddShape(a);
        page.AddShape(b);
        auto* pLink = new PortTestLink;
        pLink->Connect(a1, b0);
        page.AddShape(pLink);
        // A link without ends must come back with both ends null and not bound to some default
        // port.
        page.AddShape(new PortTestLink);
        bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetShapeCount(), 4);
    auto* a = dynamic_cast<CFODrawPortsShape*>(back.GetShapeAt(0));
    auto* b = dynamic_cast<CFODrawPortsShape*>(back.GetShapeAt(1));
    auto* pLink = dynamic_cast<PortTestLink*>(back.GetShapeAt(2));
    auto* pFree = dynamic_cast<PortTestLink*>(back.GetShapeAt(3));
    ASSERT_TRUE(a && b && pLink && pFree);
    ASSERT_EQ(a->GetPortCount(), 2);
    ASSERT_EQ(b->GetPortCount(), 1);
    EXPECT_EQ(PortPoint(a->GetPortAt(0)), CPoint(0, 25));
    EXPECT_EQ(PortPoint(a->GetPortAt(1)), CPoint(100, 25));
    EXPECT_EQ(PortPoint(b->GetPortAt(0)), CPoint(200, 20));
    EXPECT_EQ(FOAsPort(a->GetPortAt(1))->GetOwner(), a);
    EXPECT_EQ(pLink->start, a->GetPortAt(1));
    EXPECT_EQ(pLink->end, b->GetPortAt(0));
    // Attaching works both ways: besides the link's own ends, each port has to list the link, and
    // exactly once.
    for (CFODrawShape* pPort : {a->GetPortAt(1), b->GetPortAt(0)}) {
        ASSERT_EQ(FOAsPort(pPort)->GetLinkCount(), 1);
        EXPECT_EQ(FOAsPort(pPort)->GetLinkAt(0), pLink);
    }
    EXPECT_EQ(FOAsPort(a->GetPortAt(0))->GetLinkCount(), 0);
    EXPECT_EQ(pFree->start, nullptr);
    EXPECT_EQ(pFree->end, nullptr);
}

// The ports follow the shape part as a count and objects; a shape that is no port where a
// port is stored fails the read, the ports before it kept.
TEST(PortArchive, PortsAfterTheShapePartAndOnlyPortsAreRead)
{
    // Held returns the pointer with a reference taken for the test, which is why each such object
    // is matched by a Release.
    CFODrawPortsShape* pOwner = Held(NewPortOwner(CRect(0, 0, 100, 50)));
    const std::vector<BYTE> part = StoreBytes([&](CArchive& ar) { pOwner->CFODrawShape::Serialize(ar); });
    std::vector<BYTE> bare = part;
    // Without ports the record is the shape part and a count of zero in four bytes.
    bare.insert(bare.end(), 4, BYTE(0));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { pOwner->Serialize(ar); }), bare);

    AddPortAt(pOwner, CPoint(100, 25));
    // Put together by hand: the count announces two ports, but the second object is a shape that
    // merely carries ports.
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) {
        pOwner->CFODrawShape::Serialize(ar);
        ar << LONG(2);
        ar.WriteObject(pOwner->GetPortAt(0));
        CFODrawPortsShape stranger;
        ar.WriteObject(&stranger);
    });
    CFODrawPortsShape back;
    // Starts at none, so a read that throws nothing fails the check as well.
    int nCause = CArchiveException::none;
    try {
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    } catch (const CArchiveException& e) {
        nCause = e.m_cause;
    }
    EXPECT_EQ(nCause, CArchiveException::badClass);
    ASSERT_EQ(back.GetPortCount(), 1);
    EXPECT_EQ(PortPoint(back.GetPortAt(0)), CPoint(100, 25));
    EXPECT_EQ(FOAsPort(back.GetPortAt(0))->GetOwner(), &back);
    pOwner->Release();
}

// Builds a format 17 record: the number of indices, the indices, then the point and both ratios.
// Without indices this makes 4 + 4 + 8 + 16 = 32 bytes, and each index adds 4.
std::vector<BYTE> CompactRecord(const std::vector<LONG>& indices, LONG x, LONG y, double rx, double ry)
{
    return StoreBytes([&](CArchive& ar) {
        ar << LONG(17) << LONG(indices.size());
        for (LONG n : indices)
            ar << n;
        ar << x << y << rx << ry;
    });
}

TEST(PortArchive, CompactRecordReadsAndStoresTheSameBytes)
{
    // The indices have to survive from reading to storing even though this port has no links they
    // could refer to.
    for (const std::vector<LONG>& indices : {std::vector<LONG>{}, std::vector<LONG>{3, 9}}) {
        const std::vector<BYTE> record = CompactRecord(indices, 120, -35, 0.25, 1.0);
        CFOPortShape port;
        LoadBytes(record, [&](CArchive& ar) { port.Serialize(ar); });
        EXPECT_EQ(port.GetPortPoint(), CPoint(120, -35));
        EXPECT_EQ(port.GetRatioX(), 0.25);
        EXPECT_EQ(port.GetRatioY(), 1.0);
        // The compact record carries neither a position number nor bounds, so the number reads as
        // -1 and the bounds are marked as stale for a later update.
        EXPECT_EQ(port.GetPositionNumber(), -1);
        EXPECT_TRUE(port.IsBoundsStale());
        if (indices.empty()) {
            EXPECT_EQ(port.GetPropertyCount(), 0);
        }
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { port.Serialize(ar); }), record) << indices.size();
    }
}

// An older record: the fields below format 16 only for 14, the rotation centre only for 16.
std::vector<BYTE> OldRecord(LONG nFormat, POINT pt = {30, 40}, POINT centre = {31, 41}, POINT shift = {0, 0})
{
    // Values that the tests do not look at are filled with different negative numbers, so a reader
    // that is one field off picks up a visibly wrong value.
    return StoreBytes([&](CArchive& ar) {
        ar << nFormat << LONG(90) << LONG(4) << LONG(0);
        CFOMatrix matrix;
        // An identity transform unless a shift is given. Reading applies it to the stored point,
        // which lets a test push a point out of range that was stored within it.
        matrix.TranslatePoint(CPoint(shift));
        matrix.Serialize(ar);
        ar.WriteObject(nullptr);
        ar << LONG(1) << LONG(pt.x) << LONG(pt.y);
        if (nFormat < 16)
            ar << LONG(-1) << LONG(-2) << LONG(-3);
        ar << LONG(6) << LONG(-4);
        if (nFormat < 16)
            ar << LONG(-5);
        ar << LONG(1);
        if (nFormat < 16)
            ar << CString(u"skipped") << LONG(-6);
        // This condition overlaps the ones above: a format 15 record would hold both groups of
        // fields. The tests here build 14 and 16 only.
        if (nFormat >= 15)
            ar << LONG(centre.x) << LONG(centre.y);
        ar << LONG(-7) << LONG(-8) << 0.5 << 0.5;
        ar << LONG(-9) << LONG(1) << LONG(3);
    });
}

TEST(PortArchive, OlderRecordsReadTheirFields)
{
    for (LONG nFormat : {14, 16}) {
        const std::vector<BYTE> record = OldRecord(nFormat);
        CFOPortShape port;
        LoadBytes(record, [&](CArchive& ar) {
            port.Serialize(ar);
            // The getters cover some of the fields only; an emptied buffer shows that the fields
            // between them were taken with the right size too.
            EXPECT_TRUE(ar.IsBufferEmpty()) << nFormat;
        });
        EXPECT_EQ(port.GetPortPoint(), CPoint(30, 40)) << nFormat;
        EXPECT_EQ(port.GetObjectNumber(), 6) << nFormat;
        EXPECT_EQ(port.GetRatioX(), 0.5);
        EXPECT_TRUE(port.GetCenterFlag());
        EXPECT_EQ(port.GetStyle(), 3) << nFormat;
        // Only the format 16 record brings a rotation centre of its own to compare with.
        if (nFormat >= 15) {
            EXPECT_EQ(port.GetAnchor(CFODrawShape::kAnchorCenter, 1), CPoint(31, 41));
        }
    }
}

// A point outside the stored range is refused as in every shape record, naming the class.
TEST(PortArchive, PointsOutsideTheStoredRangeAreRefused)
{
    // The range is the same on both sides of zero: -kLast is still taken, while kLast + 1 and
    // -kLast - 1 are refused.
    constexpr LONG kLast = 0x3FFFFFFF;
    const struct {
        const char* what;
        std::vector<BYTE> record;
        bool bRefused;
    } cases[] = {
        {"compact, the last coordinate in range", CompactRecord({}, kLast, -kLast, 0.5, 0.5), false},
        {"compact, x past it", CompactRecord({}, kLast + 1, 0, 0.5, 0.5), true},
        {"compact, y at the int minimum", CompactRecord({}, 0, INT_MIN, 0.5, 0.5), true},
        {"older, the last coordinate in range", OldRecord(16, {kLast, -kLast}), false},
        {"older, the point at the int maximum", OldRecord(14, {INT_MAX, 40}), true},
        {"older, the point moved past the range by its transform", OldRecord(14, {kLast, 40}, {31, 41}, {1, 0}), true},
        {"older, the rotation centre past the range", OldRecord(16, {30, 40}, {31, -kLast - 1}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFOPortShape port;
        try {
            LoadBytes(c.record, [&](CArchive& ar) { port.Serialize(ar); });
            EXPECT_FALSE(c.bRefused);
            // A point at the very end of the range has to give bounds that still contain it, which
            // would fail if adding the size of the mark ran over.
            port.UpdateBounds();
            EXPECT_TRUE(port.GetBoundRect().PtInRect(port.GetPortPoint()));
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(c.bRefused);
            EXPECT_NE(e.GetMessage().Find(CString(u"CFOPortShape")), -1) << e.what();
            EXPECT_NE(e.GetMessage().Find(CString(u"out of range")), -1) << e.what();
        }
    }

    // The writer keeps to the same range.
    for (const LONG x : {kLast, kLast + 1}) {
        CFOPortShape port;
        port.Init(x, 0, nullptr);
        // A port that only went through Init has its ratios still unset, and an unset ratio is
        // stored as -0.9.
        if (x == kLast)
            EXPECT_EQ(StoreBytes([&](CArchive& ar) { port.Serialize(ar); }), CompactRecord({}, x, 0, -0.9, -0.9));
        else
            EXPECT_THROW(StoreBytes([&](CArchive& ar) { port.Serialize(ar); }), CArchiveException);
    }
}

// The fixture serves the sweeps of the plain port and of the list port, so both run for each kind
// of damage listed in the instantiation.
class PortRecordDamage : public ::testing::TestWithParam<damage::Kind> {};

TEST_P(PortRecordDamage, ReadsOrRefuses)
{
    // One undamaged record for each of the three layouts, as each is read by other steps: compact
    // with two indices, then 14 and 16.
    for (const std::vector<BYTE>& good : {CompactRecord({1, 2}, 5, 6, 0.5, 0.5), OldRecord(14), OldRecord(16)}) {
        damage::Sweep(
            [](const std::vector<BYTE>& bytes) {
                // The port is a local object, so it is cleaned up on a refusal too. The values
                // read are not judged, since a changed byte may still leave a readable record.
                CFOPortShape port;
                LoadBytes(bytes, [&](CArchive& ar) { port.Serialize(ar); });
                return TRUE;
            },
            good, GetParam(), 59, 120);
    }
}

INSTANTIATE_TEST_SUITE_P(All, PortRecordDamage,
                         ::testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                           damage::Kind::kBodyWords));

// A list port's four fields after the port's record.
TEST(PortArchive, ListPortStoresItsItemFieldsAfterThePort)
{
    // A plain port in its fresh state gives the length of the common part and so the place where
    // the list port's own fields begin.
    CFOPortShape plain;
    CFOListPortShape port;
    const std::vector<BYTE> portPart = StoreBytes([&](CArchive& ar) { plain.Serialize(ar); });
    const std::vector<BYTE> record = StoreBytes([&](CArchive& ar) { port.Serialize(ar); });
    ASSERT_EQ(record.size(), portPart.size() + 16);
    // A fresh list port ends with these four values of four bytes each, 16 bytes in all; the raw
    // comparison fixes their order and size.
    const LONG expected[4] = {-1, 1, 0, 0};
    EXPECT_EQ(std::memcmp(record.data() + portPart.size(), expected, 16), 0);

    port.m_nItemKey = 7;
    port.m_nItemEnd = 0;
    // Only one of the two edge flags is set, so flags exchanged between writing and reading would
    // show.
    port.m_bBottomEdge = TRUE;
    const std::vector<BYTE> set = StoreBytes([&](CArchive& ar) { port.Serialize(ar); });
    CFOListPortShape back;
    LoadBytes(set, [&](CArchive& ar) {
        back.Serialize(ar);
        EXPECT_TRUE(ar.IsBufferEmpty());
    });
    EXPECT_EQ(back.m_nItemKey, 7);
    EXPECT_EQ(back.m_nItemEnd, 0);
    EXPECT_FALSE(back.m_bTopEdge);
    EXPECT_TRUE(back.m_bBottomEdge);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), set);
    // The copy comes without a reference, so it is deleted at the end and not released.
    std::unique_ptr<CFODrawShape, void (*)(CFODrawShape*)> copy(port.Copy(), [](CFODrawShape* p) { delete p; });
    auto* pCopy = dynamic_cast<CFOListPortShape*>(copy.get());
    ASSERT_TRUE(pCopy);
    EXPECT_EQ(pCopy->m_nItemKey, 7);
    EXPECT_TRUE(pCopy->m_bBottomEdge);
    EXPECT_EQ(pCopy->GetPortPoint(), port.GetPortPoint());

    // By class record: schema 0, any other schema is refused.
    std::vector<BYTE> object = StoreBytes([&](CArchive& ar) { ar.WriteObject(&port); });
    LoadBytes(object, [&](CArchive& ar) {
        // The read asks for the base class, and the class named in the record decides what is
        // made: a list port has to come back, not a plain port.
        std::unique_ptr<CObject> p(ar.ReadObject(RUNTIME_CLASS(CFOPortShape)));
        EXPECT_TRUE(dynamic_cast<CFOListPortShape*>(p.get()));
    });
    // In an MFC archive the first object of a class starts with a two-byte new-class tag, followed
    // by the schema number, so index 2 is the schema's low byte.
    ASSERT_EQ(object[2], 0);
    object[2] = 1;
    // The delete matters only if the read succeeds against expectation; it keeps the object from
    // being left behind.
    EXPECT_THROW(LoadBytes(object, [&](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CFOPortShape)); }),
                 CArchiveException);
}

TEST_P(PortRecordDamage, ListPortReadsOrRefuses)
{
    CFOListPortShape port;
    // The four item fields end this record, so cuts near its end fall into them, behind a complete
    // port part.
    port.m_nItemKey = 3;
    const std::vector<BYTE> good = StoreBytes([&](CArchive& ar) { port.Serialize(ar); });
    damage::Sweep(
        [](const std::vector<BYTE>& bytes) {
            CFOListPortShape back;
            LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
            return TRUE;
        },
        good, GetParam(), 59, 120);
}

// --- Geometry

TEST(PortGeometry, ResizeKeepsRelativePlaceAndFillsUnsetRatios)
{
    // The deleter gives the reference back by Release, also when an ASSERT ends the test early.
    std::unique_ptr<CFODrawPortsShape, void (*)(CFODrawPortsShape*)> owner(
        Held(NewPortOwner(CRect(0, 0, 100, 50))), [](CFODrawPortsShape* p) { p->Release(); });
    CFOPortShape* pPort = AddPortAt(owner.get(), CPoint(50, 25));
    // AddPortAt placed the port by its point only, so the ratios are still unset and have to be
    // worked out by the resize.
    ASSERT_EQ(pPort->GetRatioX(), -0.9);
    // The port lies halfway along both sides, 50 / 100 and 25 / 50. In the new rectangle, 200 by
    // 100 from (10,10), this gives 10 + 0.5 * 200 = 110 and 10 + 0.5 * 100 = 60.
    owner->OnRectChanged(CRect(0, 0, 100, 50), CRect(10, 10, 210, 110));
    EXPECT_EQ(pPort->GetPortPoint(), CPoint(110, 60));
    EXPECT_EQ(pPort->GetRatioX(), 0.5);
    EXPECT_EQ(pPort->GetRatioY(), 0.5);
    // The first pair has an old width of 0, from which no ratio can be formed, the second a new
    // height of 0. Neither may move the port, not even along the axis that still has an extent.
    for (const auto& [rcOld, rcNew] : {std::pair{CRect(0, 0, 0, 50), CRect(0, 0, 80, 80)},
                                       std::pair{CRect(10, 10, 210, 110), CRect(10, 10, 300, 10)}}) {
        owner->OnRectChanged(rcOld, rcNew);
        EXPECT_EQ(pPort->GetPortPoint(), CPoint(110, 60));
    }
}

TEST(PortGeometry, PortsFollowMovesAndRotationAndDragTheirLinks)
{
    CFODrawPortsShape* pOwner = Held(NewPortOwner(CRect(0, 0, 100, 50)));
    CFOPortShape* pPort = AddPortAt(pOwner, CPoint(100, 25));
    auto* pLink = Held(new PortTestLink);
    // One attached end is enough to see what the port passes on; the other stays free.
    pLink->Connect(pPort, nullptr);
    pOwner->OffsetPosition(5, 7);
    EXPECT_EQ(pPort->GetPortPoint(), CPoint(105, 32));
    ASSERT_FALSE(pLink->moves.empty());
    EXPECT_EQ(pLink->moves.back().pPort, pPort);
    EXPECT_EQ(pLink->moves.back().point, CPoint(105, 32));

    // Tracking reaches the link through its anchors list, while real moves are noted in moves.
    pOwner->TrackOffset(3, 4);
    ASSERT_FALSE(pLink->anchors.empty());
    // The port's link point is dragged by the offset alone, as the owner's stored tracking
    // points are (the earlier move is not counted again); the port stays.
    EXPECT_EQ(pLink->anchors.back().point, pPort->GetLinkPoint());
    // The moved port at (105,32) plus the tracking offset (3,4).
    EXPECT_EQ(pPort->GetLinkPoint(), CPoint(108, 36));
    EXPECT_EQ(CPoint(pOwner->GetTrackPointArray()[0]), pOwner->GetPoint(0) + CSize(3, 4));
    EXPECT_EQ(pPort->GetPortPoint(), CPoint(105, 32));

    pOwner->RotateAround(900, 55, 32);
    // The port stays at the middle of the owner's (turned) right edge.
    const CPoint a = pOwner->GetPoint(1), b = pOwner->GetPoint(2);
    EXPECT_EQ(pPort->GetPortPoint(), CPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
    EXPECT_NE(pPort->GetPortPoint(), CPoint(105, 32));
    EXPECT_EQ(pLink->moves.back().point, pPort->GetPortPoint());

    // The owner goes first, while the link is still held: its port lets go of the link before the
    // link itself is released.
    pOwner->Release();
    pLink->Release();
}

// Also a link from a port back to the same port, which the port lists once.
TEST(PortGeometry, DestroyedPortLeavesNoLinkPointingAtIt)
{
    for (const bool bLoop : {false, true}) {
        SCOPED_TRACE(bLoop ? "from the port to itself" : "between two ports");
        CFODrawPortsShape* pOwner = Held(NewPortOwner(CRect(0, 0, 100, 50)));
        CFOPortShape* pPort = AddPortAt(pOwner, CPoint(0, 0));
        // In the loop case both names stand for the same port, and its destruction alone has to
        // clear both ends of the link.
        CFOPortShape* pOther = bLoop ? pPort : AddPortAt(pOwner, CPoint(100, 0));
        auto* pLink = Held(new PortTestLink);
        pLink->Connect(pPort, pOther);
        ASSERT_EQ(pLink->end, pOther);
        EXPECT_EQ(pPort->GetLinkCount(), 1);
        // This destroys the owner together with its ports. The link survives through the reference
        // the test holds, so its ends can still be looked at.
        pOwner->Release();
        EXPECT_EQ(pLink->start, nullptr);
        EXPECT_EQ(pLink->end, nullptr);
        pLink->Release();
    }
}

// Tracking after an earlier move: the stored tracking points of the owner and the port's link
// point move by the offset only, with the protected axes dropped.
TEST(PortGeometry, TrackOffsetAfterAMoveCountsOnlyTheOffset)
{
    // The offset is (3,4) in each case; a protected axis contributes 0, and protection against
    // moving drops both.
    const struct {
        int nProp;  // 0: none
        CSize expected;
    } cases[] = {{0, {3, 4}}, {P_ID_XPOSPROTECT, {0, 4}}, {P_ID_YPOSPROTECT, {3, 0}}, {P_ID_MOVEPROTECT, {0, 0}}};
    for (const auto& c : cases) {
        CFODrawPortsShape* pOwner = Held(NewPortOwner(CRect(0, 0, 100, 50)));
        CFOPortShape* pPort = AddPortAt(pOwner, CPoint(100, 25));
        pOwner->OffsetPosition(5, 7);
        pOwner->ResetTrackPoints();  // as a drag starts
        // Set only after the real move. Set earlier, it would have held back part of the (5,7)
        // too, and the port would not stand at (105,32).
        if (c.nProp)
            pOwner->SetPropBool(c.nProp, TRUE);
        pOwner->TrackOffset(3, 4);
        // Differences to the current points are compared: if the earlier move were counted again,
        // (8,11) would appear instead of (3,4).
        for (int i = 0; i < pOwner->GetTrackPointCount(); ++i)
            EXPECT_EQ(CPoint(pOwner->GetTrackPointArray()[i]) - pOwner->GetPoint(i), c.expected) << c.nProp << " " << i;
        EXPECT_EQ(pPort->GetLinkPoint() - pPort->GetPortPoint(), c.expected) << c.nProp;
        EXPECT_EQ(pPort->GetPortPoint(), CPoint(105, 32)) << c.nProp;
        pOwner->Release();
    }
}

// Every geometry operation of the owner reaches its ports: the port point after each operation
// on a 100 x 50 owner at the origin with a port at the middle of the right edge, and for the
// tracking forms the link point (the port itself stays).
TEST(PortGeometry, OwnerOperationsReachThePorts)
{
    // Declared before the table because the lambdas in it hold a reference to it.
    const CFOMatrix identity;
    // The port starts at the ratios 1 and 0.5. Fitted into (10,10)-(210,110) it lands at 210 and
    // 10 + 50 = 60, in (20,30)-(120,80) at 120 and 30 + 25 = 55. A position without width changes
    // nothing, and mirroring at the line x = 0 turns 100 into -100.
    const struct {
        const char* what;
        std::function<void(CFODrawPortsShape*)> op;
        CPoint port;
        CPoint link;  // checked when it differs from the port point
    } cases[] = {
        {"position scaled and moved", [](CFODrawPortsShape* p) { p->SetPosition(CRect(10, 10, 210, 110)); }, {210, 60}, {210, 60}},
        {"position moved", [](CFODrawPortsShape* p) { p->SetPosition(CRect(20, 30, 120, 80)); }, {120, 55}, {120, 55}},
        {"empty position", [](CFODrawPortsShape* p) { p->SetPosition(CRect(20, 30, 20, 80)); }, {100, 25}, {100, 25}},
        {"frame resize by the bottom-right handle",
         [&identity](CFODrawPortsShape* p) {
             CRect rc;
             p->GetBasePointsRect(rc);
             // Dragging the handle by (100,50) doubles the 100 by 50 frame while the top-left
             // corner stays, so the port goes from (100,25) to (200,50).
             p->ApplyFrameResize(rc, identity, CPoint(100, 50), 25);
         },
         {200, 50}, {200, 50}},
        {"frame resize while resize protected",
         [&identity](CFODrawPortsShape* p) {
             // The drag is the same as in the case before, so only the protection can explain that
             // the port stays.
             p->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
             CRect rc;
             p->GetBasePointsRect(rc);
             p->ApplyFrameResize(rc, identity, CPoint(100, 50), 25);
         },
         {100, 25}, {100, 25}},
        {"mirror", [](CFODrawPortsShape* p) { p->MirrorAroundLine(CPoint(0, 0), CPoint(0, 100)); }, {-100, 25}, {-100, 25}},
        {"mirror tracked", [](CFODrawPortsShape* p) { p->GetMirroredPoints(CPoint(0, 0), CPoint(0, 100)); }, {100, 25}, {-100, 25}},
        {"vertex tracked", [](CFODrawPortsShape* p) { EXPECT_TRUE(p->TrackVertex(0, 3, 4)); }, {100, 25}, {103, 29}},
        {"bad vertex tracked", [](CFODrawPortsShape* p) { EXPECT_FALSE(p->TrackVertex(9, 3, 4)); }, {100, 25}, {100, 25}},
        {"rectangle set", [](CFODrawPortsShape* p) { p->SetRect(CRect(0, 0, 100, 50)); }, {100, 25}, {100, 25}},
    };
    for (const auto& c : cases) {
        CFODrawPortsShape* pOwner = Held(NewPortOwner(CRect(0, 0, 100, 50)));
        CFOPortShape* pPort = AddPortAt(pOwner, CPoint(100, 25));
        // Tracking starts from the current outline, as it does when a drag begins.
        pOwner->ResetTrackPoints();
        c.op(pOwner);
        EXPECT_EQ(pPort->GetPortPoint(), c.port) << c.what;
        // The two points differ for the tracking forms: a tracked mirror leaves the port at
        // (100,25) and puts its link point at (-100,25). Dragging vertex 0 by (3,4) moves the link
        // point by the same offset, although the port is not at that vertex.
        if (c.link != c.port) {
            EXPECT_EQ(pPort->GetLinkPoint(), c.link) << c.what;
        }
        // The operation has to move the port that is there and not put a new one in its place.
        EXPECT_EQ(FOAsPort(pOwner->GetPortAt(0)), FOAsPort(pPort)) << c.what;
        pOwner->Release();
    }
}

TEST(PortGeometry, ShadowIsThePointPolygon)
{
    CFODrawPortsShape* pOwner = Held(NewPortOwner(CRect(20, 20, 100, 80)));
    pOwner->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 1);
    pOwner->SetPropColor(P_ID_SHADOW_COLOR, RGB(0, 0, 0));
    CRecordingDC dc;
    // The ground colour is sampled from the blank canvas and serves for the second canvas too.
    const COLORREF white = dc.GetPixel(150, 150);
    CBrush black(RGB(0, 0, 0));
    dc.SelectObject(&black);
    pOwner->OnDrawShadow(&dc);
    // (60,50) is the middle of the owner; (150,150) and (10,10) lie outside its corners (20,20)
    // and (100,80).
    EXPECT_NE(dc.GetPixel(60, 50), white);
    EXPECT_EQ(dc.GetPixel(150, 150), white);
    EXPECT_EQ(dc.GetPixel(10, 10), white);
    pOwner->Release();

    // A shape that was never given points has no polygon to fill, so the canvas must stay blank.
    auto* pEmpty = Held(new CFODrawPortsShape);
    CRecordingDC clean;
    pEmpty->OnDrawShadow(&clean);
    EXPECT_EQ(clean.GetPixel(60, 50), white);
    pEmpty->Release();
}

// A port stored with its owner on a page finds the link that kept its key.
TEST(PortGeometry, ReconnectPortLinksAfterLoadingBindsByKey)
{
    std::vector<BYTE> bytes;
    CString strKey;
    {
        CFODataModel page;
        CFODrawPortsShape* pOwner = NewPortOwner(CRect(0, 0, 100, 50));
        auto* pPort = new CFOPortShape;
        CFONameProperties name;
        // The key comes from the name object, and a new port has none: without this line GetKey
        // would answer an empty string.
        pPort->AddProperty(&name);
        pPort->Init(100, 25, pOwner);
        pOwner->AddPort(pPort);
        strKey = pPort->GetKey();
        page.AddShape(pOwner);
        bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    ASSERT_FALSE(strKey.IsEmpty());
    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    auto* pBack = dynamic_cast<CFODrawPortsShape*>(back.GetShapeAt(0));
    ASSERT_NE(pBack, nullptr);
    ASSERT_EQ(pBack->GetPortCount(), 1);
    auto* pPort = dynamic_cast<CFOPortShape*>(pBack->GetPortAt(0));
    ASSERT_NE(pPort, nullptr);
    ASSERT_EQ(pPort->GetKey(), strKey);
    auto* pLink = Held(new PortTestLink);
    auto* pStranger = Held(new PortTestLink);
    // Only the key is set. AddLink lists the link at the port but leaves its end null, so the
    // binding seen below is the work of ReconnectPortLinks.
    pLink->endKey = strKey;
    pStranger->endKey = u"another";
    pPort->AddLink(pLink);
    pPort->AddLink(pStranger);
    pBack->ReconnectPortLinks();
    EXPECT_EQ(pLink->end, pPort);
    EXPECT_EQ(pStranger->end, nullptr);
    // Binding gives a new key to the port and the bound link together, so the key from the record
    // is used up.
    EXPECT_NE(pLink->endKey, strKey);
    EXPECT_EQ(pPort->GetKey(), pLink->endKey);
    // The page with the port lives until the end of the test, longer than the two links, so the
    // port has to forget them before they are released.
    pPort->DetachAllLinks();
    pLink->Release();
    pStranger->Release();
}

// Default ports take the kit's default style only while that switch is on.
TEST(PortGeometry, DefaultPortsTakeTheDefaultStyleWhenSwitchedOn)
{
    AllowPorts allow;
    FOPortKitOptions& options = FOGetPortKitOptions();
    // Taken while the allow switch is already on. The order at the end follows from that: the
    // options are restored first, then the AllowPorts object goes and turns the switch off.
    const FOPortKitOptions saved = options;
    options.nDefaultPortType = 3;
    options.nDefaultPortHeight = 9;
    options.nDefaultPortWidth = 11;
    options.nDefaultPortSide = 4;
    for (BOOL bOn : {FALSE, TRUE}) {
        options.bDefaultPortStyle = bOn;
        CFODrawPortsShape* pOwner = Held(NewPortOwner(CRect(0, 0, 100, 50)));
        pOwner->CreateDefaultPorts();
        ASSERT_GT(pOwner->GetPortCount(), 0) << "the standard proxy offers a centre port";
        CFODrawShape* pPort = pOwner->GetPortAt(0);
        const struct {
            int nProp;
            int nValue;
        } props[] = {{P_ID_PORTTYPE, 3}, {P_ID_PORTHEIGHT, 9}, {P_ID_PORTWIDTH, 11}, {P_ID_PORTSIDE, 4}};
        for (const auto& prop : props) {
            FOPPropertyValue value;
            const BOOL bHas = pPort->GetPropValue(value, prop.nProp);
            if (bOn) {
                ASSERT_TRUE(bHas) << prop.nProp;
                EXPECT_EQ(value.m_nValue, prop.nValue) << prop.nProp;
            } else {
                // With the switch off the property may be missing or hold some other value; either
                // shows that the default style was not applied. The chosen numbers must therefore
                // differ from what a port has by itself.
                EXPECT_TRUE(!bHas || value.m_nValue != prop.nValue) << prop.nProp;
            }
        }
        pOwner->Release();
    }
    options = saved;
}

// A copy of a shape of every kind that carries ports has a copy of each port, in order, at the
// same point and owned by the copy.
TEST(PortGeometry, CopiesOfEveryKindCarryCopiesOfThePorts)
{
    int nKinds = 0;
    // Walks through the type numbers instead of naming kinds, so a kind registered later below
    // 1000 is covered without a change here. Numbers the factory does not know answer null and are
    // passed over.
    for (int nType = 1; nType < 1000; ++nType) {
        CFODrawShape* pShape = FONewShapeOfType(nType);
        if (!pShape)
            continue;
        pShape->AddRef();
        if (auto* pOwner = dynamic_cast<CFODrawPortsShape*>(pShape)) {
            ++nKinds;
            // Held here too: a kind may refuse a second port.
            std::unique_ptr<CFOPortShape, void (*)(CFOPortShape*)> ports[] = {
                {Held(new CFOPortShape), [](CFOPortShape* p) { p->Release(); }},
                {Held(new CFOPortShape), [](CFOPortShape* p) { p->Release(); }}};
            ports[0]->Init(0, 25, pOwner);
            ports[1]->Init(100, 50, pOwner);
            for (auto& pPort : ports)
                pOwner->AddPort(pPort.get());
            // Taken from the shape and not assumed to be 2; the copy has to match what the
            // original really holds.
            const int nPorts = pOwner->GetPortCount();
            CFODrawShape* pCopy = Held(pOwner->Copy());
            auto* pCopyOwner = dynamic_cast<CFODrawPortsShape*>(pCopy);
            ASSERT_NE(pCopyOwner, nullptr) << nType;
            ASSERT_EQ(pCopyOwner->GetPortCount(), nPorts) << nType;
            for (int i = 0; i < nPorts; ++i) {
                CFODrawShape* pPort = pCopyOwner->GetPortAt(i);
                // Comparing places alone would accept a copy that shares the original's ports.
                EXPECT_NE(pPort, pOwner->GetPortAt(i)) << nType;
                EXPECT_EQ(PortPoint(pPort), PortPoint(pOwner->GetPortAt(i))) << nType << " " << i;
                EXPECT_EQ(FOAsPort(pPort)->GetOwner(), pCopy) << nType << " " << i;
            }
            pCopy->Release();
        }
        pShape->Release();
    }
    // If the factory made no port-bearing kind, the loop would check nothing and still pass.
    EXPECT_GT(nKinds, 0);
}

TEST(PortGeometry, CreationByRatioPointAndSide)
{
    CFODrawPortsShape* pOwner = Held(NewPortOwner(CRect(0, 0, 100, 50)));
    // CreatePortAtSide needs the allow switch and answers null without it, whereas AddPortAtRatio
    // makes its port regardless: ratio 1 and 0.5 on 100 by 50 gives (100,25).
    EXPECT_EQ(pOwner->CreatePortAtSide(4), nullptr);
    EXPECT_EQ(pOwner->GetPortCount(), 0);
    CFODrawShape* pAdded = pOwner->AddPortAtRatio(nullptr, 1, 0.5);
    ASSERT_NE(pAdded, nullptr);
    EXPECT_EQ(PortPoint(pAdded), CPoint(100, 25));
    {
        AllowPorts allow;
        // Code 0 is the centre, 1, 3 and 5 are corners going clockwise from the top left, and 8 is
        // the middle of the left edge. Code 9 lies past these and lands on the top-left corner.
        const struct {
            int nCode;
            CPoint point;
        } sides[] = {{0, {50, 25}}, {1, {0, 0}}, {3, {100, 0}}, {5, {100, 50}}, {8, {0, 25}}, {9, {0, 0}}};
        for (const auto& side : sides) {
            CFODrawShape* p = pOwner->CreatePortAtSide(side.nCode);
            ASSERT_NE(p, nullptr) << side.nCode;
            EXPECT_EQ(PortPoint(p), side.point) << side.nCode;
            EXPECT_EQ(FOAsPort(p)->GetOwner(), pOwner);
        }
        CFODrawShape* p = pOwner->CreatePortAtPoint(CPoint(25, 10));
        ASSERT_NE(p, nullptr);
        // The ratios are worked out from the point: 25 / 100 and 10 / 50.
        EXPECT_EQ(FOAsPort(p)->GetRatioX(), 0.25);
        EXPECT_EQ(FOAsPort(p)->GetRatioY(), 0.2);
        EXPECT_EQ(pOwner->FindPortByRatio(0.25, 0.2), p);
        // The search is strict: a difference of 0.00000001 is already another place.
        EXPECT_EQ(pOwner->FindPortByRatio(0.25, 0.20000001), nullptr);
    }
    const int nPorts = pOwner->GetPortCount();
    // One by ratio, six by side and one by point. Codes 1 and 9 share the point (0,0) and still
    // make two ports.
    EXPECT_EQ(nPorts, 8);
    pOwner->Release();

    AllowPorts allow;
    CFODrawPortsShape* pFlat = Held(NewPortOwner(CRect(0, 0, 100, 0)));
    pFlat->SetRect(CRect(0, 0, 100, 0));
    ASSERT_EQ(pFlat->GetBoundRect().Height(), 1) << "a flat shape's bounds are one unit high";
    // Although the shape itself has no height, its bounds are not empty, and a port can still be
    // placed on it.
    EXPECT_NE(pFlat->CreatePortAtPoint(CPoint(5, 0)), nullptr);
    pFlat->Release();
}

// --- Hits

TEST(PortHits, MarkRectanglesBySide)
{
    // The centred rectangle runs from 97 to 104 around 100. Sides 2 to 5 shift it by 3 units,
    // down, left, up and right in turn, so that the point comes to lie at its rim. A value that
    // names no side, such as 9, gives the centred rectangle like 1.
    const struct {
        int nSide;
        CRect rc;
    } cases[] = {{1, {97, 97, 104, 104}}, {2, {97, 100, 104, 107}}, {3, {94, 97, 101, 104}},
                 {4, {97, 94, 104, 101}}, {5, {100, 97, 107, 104}}, {9, {97, 97, 104, 104}}};
    for (const auto& c : cases) {
        CFOPortShape port;
        port.Init(100, 100, nullptr);
        port.SetPropInt(P_ID_PORTSIDE, c.nSide);
        EXPECT_EQ(port.GetPortRect(), c.rc) << c.nSide;
    }
}

// Sizes stored at the ends of the int range, on points at the ends of the stored range: the
// mark rectangle holds in the int range and the bounds, hit tests and marks of every style
// stay defined (the sanitizers report nothing).
TEST(PortHits, StoredSizesAtTheIntRangeEndsStayDefined)
{
    constexpr int kFar = 0x3FFFFFFF;
    // Half of INT_MAX is 0x3FFFFFFF, the same as kFar. Centred on kFar, the mark therefore runs
    // from 0 to 2 * 0x3FFFFFFF + 1, which is just INT_MAX; the other sides shift it further, and
    // edges that would pass the int range are held at its ends.
    const struct {
        int nSide, nSize, nAt;
        CRect rc;
    } cases[] = {
        {1, INT_MAX, kFar, {0, 0, INT_MAX, INT_MAX}},
        {2, INT_MIN, -kFar, {-kFar - kFar, INT_MIN, 1, -kFar}},
        {3, INT_MAX, -kFar, {INT_MIN, -kFar - kFar, -kFar + 1, 1}},
        {4, INT_MAX, kFar, {0, -kFar - 1, INT_MAX, kFar + 1}},
        {5, INT_MIN, kFar, {-kFar - 1, 0, kFar, INT_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "side " << c.nSide << " size " << c.nSize);
        CFOPortShape port;
        port.Init(c.nAt, c.nAt, nullptr);
        port.SetPropInt(P_ID_PORTSIDE, c.nSide);
        port.SetPropInt(P_ID_PORTWIDTH, c.nSize);
        port.SetPropInt(P_ID_PORTHEIGHT, c.nSize);
        EXPECT_EQ(port.GetPortRect(), c.rc);
        port.UpdateBounds();
        // The tolerance is at the end of the range too, so growing the rectangle by it must not
        // wrap round and turn a sure hit into a miss.
        EXPECT_TRUE(port.HitTestPort(CPoint(c.nAt, c.nAt), INT_MAX));
        // The point at the opposite end of the range: the distance does not fit in an int, and
        // still it has to count as far away.
        EXPECT_FALSE(port.HitTestPortNear(CPoint(-c.nAt, -c.nAt)));
        // The loop includes -1 and 9, which draw no mark. No result is compared; the drawing only
        // has to run through with these sizes.
        for (int nStyle = -1; nStyle <= 9; ++nStyle) {
            port.SetPropInt(P_ID_PORTTYPE, nStyle);
            CRecordingDC dc;
            port.OnDrawFlat(&dc);
            port.DrawPort(&dc);
        }
    }
    // The bounds of a mark as wide as the int range are held in it.
    CFOPortShape wide;
    wide.Init(kFar, kFar, nullptr);
    wide.SetPropInt(P_ID_PORTWIDTH, INT_MAX);
    wide.SetPropInt(P_ID_PORTHEIGHT, INT_MAX);
    wide.UpdateBounds();
    // The mark starts at 0 and its bounds 3 units before it. On the right and at the bottom the
    // same margin would pass INT_MAX, so the edges stop there.
    EXPECT_EQ(wide.GetBoundRect(), CRect(-3, -3, INT_MAX, INT_MAX));
}

TEST(PortHits, TestAndNearTest)
{
    CFOPortShape port;
    port.Init(100, 100, nullptr);
    // The rectangle runs from 97 to 104 with its right and bottom edges left out: 103 is in, and
    // 104 needs a tolerance of 1. The near test reaches 104 by itself but not 105.
    EXPECT_TRUE(port.HitTestPort(CPoint(103, 103), 0));
    EXPECT_FALSE(port.HitTestPort(CPoint(104, 100), 0));
    EXPECT_TRUE(port.HitTestPort(CPoint(104, 100), 1));
    EXPECT_TRUE(port.HitTestPortNear(CPoint(104, 100)));
    EXPECT_FALSE(port.HitTestPortNear(CPoint(105, 100)));

    // On a page both tests take half the page's hit width; a page that hides ports hides hits.
    struct Page : CFODataModel {
        int GetPageOptionA() const override { return bShow; }
        int bShow = 1;
    } page;
    // Half of the 12 given here is 6, so 106 is a hit and 107 a miss. The page's width replaces
    // the tolerance passed in: 0 does not narrow the first test and 5 does not widen the second.
    page.SetHandleMetrics(20, 12);
    CFODrawPortsShape* pOwner = NewPortOwner(CRect(60, 60, 140, 140));
    CFOPortShape* pPort = AddPortAt(pOwner, CPoint(100, 100));
    page.AddShape(pOwner);
    EXPECT_TRUE(pPort->HitTestPort(CPoint(106, 100), 0));
    EXPECT_FALSE(pPort->HitTestPort(CPoint(107, 100), 5));
    EXPECT_TRUE(pPort->HitTestPortNear(CPoint(106, 94)));
    EXPECT_EQ(pOwner->PortAtPoint(CPoint(106, 100), 0), pPort);
    page.bShow = 0;
    // Exactly on the port and still null, since hiding comes before any distance.
    EXPECT_EQ(pOwner->PortAtPoint(CPoint(100, 100), 0), nullptr);
}

TEST(PortHits, NearBandPicksTheNearestPortInside)
{
    CFODrawPortsShape* pOwner = Held(NewPortOwner(CRect(0, 0, 200, 100)));
    CFOPortShape* pLeft = AddPortAt(pOwner, CPoint(0, 50));
    CFOPortShape* pRight = AddPortAt(pOwner, CPoint(200, 50));
    // Inside the rectangle shrunk by 20 on each side, here (20,20)-(180,80) with its edges counted
    // in, the nearest port answers. (19,50) and (100,81) lie one unit outside it. (2,52) lies
    // outside as well but is close enough to the left port for that port's own test.
    const struct {
        CPoint point;
        CFODrawShape* pExpected;
    } cases[] = {
        {{2, 52}, pLeft},     // the near test of the port itself
        {{20, 20}, pLeft},    // on the shrunk rectangle's corner
        {{150, 80}, pRight},  //
        {{100, 50}, pLeft},   // equally near: the earlier port
        {{19, 50}, nullptr},  // in the outer band
        {{100, 81}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pOwner->HitTestPort(c.point, TRUE), c.pExpected) << c.point.x << "," << c.point.y;
    // FALSE switches the band off, so a point far from both ports finds none.
    EXPECT_EQ(pOwner->HitTestPort(CPoint(100, 50), FALSE), nullptr);
    pOwner->Release();

    // A side under 40: only its middle line qualifies.
    CFODrawPortsShape* pLow = Held(NewPortOwner(CRect(0, 0, 200, 30)));
    CFOPortShape* pPort = AddPortAt(pLow, CPoint(100, 0));
    // 20 units cannot be taken from both sides of a height of 30, so the band shrinks to the line
    // y = 15; 14 and 16 already miss it.
    EXPECT_EQ(pLow->HitTestPort(CPoint(60, 15), TRUE), pPort);
    EXPECT_EQ(pLow->HitTestPort(CPoint(60, 14), TRUE), nullptr);
    EXPECT_EQ(pLow->HitTestPort(CPoint(60, 16), TRUE), nullptr);
    pLow->Release();
}

// --- Rules, keys and graphs

TEST(PortRules, ConnectTypeAndNumberDecideWhichEndsAttach)
{
    for (int nType : {0, 1, 2})
        for (int nMost : {-1, 2})
            for (int nLinks = 0; nLinks <= 2; ++nLinks) {
                CFOPortShape port;
                port.Init(0, 0, nullptr);
                port.SetPropInt(P_ID_PORT_CONNECT_TYPE, nType);
                port.SetPropInt(P_ID_PORT_CONNECT_NUMBER, nMost);
                std::vector<PortTestLink*> held;
                for (int i = 0; i < nLinks; ++i) {
                    held.push_back(Held(new PortTestLink));
                    port.AddLink(held.back());
                }
                // -1 means no limit. With a limit of 2 there is room at 0 and 1 links but none at
                // 2.
                const bool bRoom = nMost == -1 || nLinks < nMost;
                PortTestLink starting, ending;
                // These links are local objects, so the extra reference keeps their count from
                // falling to zero, where a Release would try to delete them.
                starting.AddRef();
                ending.AddRef();
                starting.SetStartPort(&port);
                ending.SetEndPort(&port);
                const std::string what =
                    "type " + std::to_string(nType) + " most " + std::to_string(nMost) + " links " + std::to_string(nLinks);
                EXPECT_EQ(port.CanAcceptLink() != FALSE, bRoom) << what;
                // Type 1 refuses links that start here, type 2 refuses links that end here, and 0
                // takes both. A full port refuses either end whatever the type.
                EXPECT_EQ(starting.start == &port, bRoom && nType != 1) << what;
                EXPECT_EQ(ending.end == &port, bRoom && nType != 2) << what;
                // The port still lists the held links and outlives them in this round, so its list
                // is emptied before they are released.
                port.RemoveAllLinks();
                for (PortTestLink* p : held)
                    p->Release();
            }
}

TEST(PortRules, ReconnectByKeyGivesEachLinkAFreshKey)
{
    CFOPortShape port;
    CFONameProperties name;
    port.AddProperty(&name);
    port.Init(0, 0, nullptr);
    const CString strKey = port.GetKey();
    ASSERT_FALSE(strKey.IsEmpty());
    auto* a = Held(new PortTestLink);
    auto* b = Held(new PortTestLink);
    a->startKey = strKey;
    b->endKey = strKey;
    // b matches with its end key only; the foreign start key must leave its start unbound.
    b->startKey = u"other";
    port.AddLink(a);
    port.AddLink(b);
    port.ReconnectLinksByKey();
    EXPECT_EQ(a->start, &port);
    EXPECT_EQ(b->end, &port);
    EXPECT_EQ(b->start, nullptr);
    EXPECT_NE(a->startKey, strKey);
    EXPECT_NE(a->startKey, b->endKey);
    // The links are handled in list order and the port takes over each new key, so it finishes
    // with the one given to b, the last link.
    EXPECT_EQ(port.GetKey(), b->endKey);
    // The port is destroyed after the links are released, so it must not list them any longer.
    port.DetachAllLinks();
    a->Release();
    b->Release();

    // Without a name object the key stays empty and nothing matches.
    CFOPortShape bare;
    bare.Init(0, 0, nullptr);
    EXPECT_TRUE(bare.GetKey().IsEmpty());
}

// The port tool's click: the front-most port-bearing shape whose rectangle, grown by its line
// width plus 1, holds the point takes the new port (its right and bottom edges left out); in a
// composite the children are asked first with their edges, an empty composite takes it
// anywhere; elsewhere the port stands on the page by itself. Each is one undoable step.
TEST(PortRules, ANewPortGoesToTheShapeUnderThePoint)
{
    struct Case {
        const char* name;
        CPoint pt;
        int nOwner;  // 0 the plain owner, 1 the child, 2 the empty composite, -1 none
        int nEmptyComposite;  // whether the page carries an empty composite at the front
    };
    // The cases fit a growth of 2 units. The owner from 100 to 150 takes 98 to 151 and refuses 97
    // and 152, the right edge being left out. The child ends at 350 and takes 352 because its
    // edges count, while 353 is past it.
    const Case cases[] = {
        {"inside", CPoint(120, 120), 0, 0},
        {"the grown right edge left out", CPoint(151, 120), 0, 0},
        {"past it", CPoint(152, 120), -1, 0},
        {"the grown top-left corner", CPoint(98, 98), 0, 0},
        {"before it", CPoint(97, 120), -1, 0},
        {"a child's grown right edge", CPoint(352, 320), 1, 0},
        {"past the child and its composite", CPoint(353, 320), -1, 0},
        {"an empty composite in front", CPoint(900, 900), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFODataModel page;
        CFODrawPortsShape* pOwner = NewPortOwner(CRect(100, 100, 150, 150));
        page.AddShape(pOwner);
        CFODrawPortsShape* pChild = NewPortOwner(CRect(300, 300, 350, 350));
        auto* pComposite = new CFOCompositeShape;
        pComposite->AddChild(pChild);
        pComposite->UpdateBounds();
        page.AddShape(pComposite);
        // Added last, this composite is the front-most shape. Its case clicks at (900,900), far
        // away from the other shapes.
        auto* pEmpty = c.nEmptyComposite ? new CFOCompositeShape : nullptr;
        if (pEmpty)
            page.AddShape(pEmpty);
        // Indexed by nOwner. The last entry is null when there is no empty composite, which is why
        // the loop at the end tests each pointer.
        CFODrawPortsShape* owners[] = {pOwner, pChild, pEmpty};
        const int nShapes = page.GetShapeCount();

        CFODrawShape* pAnswer = page.AddPortShape(CFOPortShape::kTypeId, c.pt.x, c.pt.y);
        // The answer is the shape that received the port and not the port itself; null means the
        // port went to the page.
        EXPECT_EQ(pAnswer, c.nOwner < 0 ? nullptr : owners[c.nOwner]);
        CFODrawShape* pPort = nullptr;
        if (c.nOwner >= 0) {
            ASSERT_EQ(owners[c.nOwner]->GetPortCount(), 1);
            pPort = owners[c.nOwner]->GetPortAt(0);
            EXPECT_EQ(page.GetShapeCount(), nShapes);
        } else {
            ASSERT_EQ(page.GetShapeCount(), nShapes + 1);
            // A new shape goes to the end of the page, so its index is the earlier count.
            pPort = page.GetShapeAt(nShapes);
        }
        ASSERT_NE(FOAsPort(pPort), nullptr);
        EXPECT_EQ(PortPoint(pPort), c.pt);
        // Looks at owner and child together, so a port that landed in both, or in the wrong one of
        // them, is noticed.
        EXPECT_EQ(pOwner->GetPortCount() + pChild->GetPortCount(), c.nOwner == 0 || c.nOwner == 1 ? 1 : 0);
        ASSERT_TRUE(page.GetHistory().CanUndo());
        page.GetHistory().UndoSteps(1);
        // The single step back has to restore the page's shape count as well as the ports of each
        // candidate, whichever way the click went.
        EXPECT_EQ(page.GetShapeCount(), nShapes);
        for (CFODrawPortsShape* p : owners)
            if (p)
                EXPECT_EQ(p->GetPortCount(), 0);
    }
}

// The page re-attaches its links to a port whose key they stored; a port without a key (a
// new port has no name object) takes none of them, though every link keeps empty keys at
// first.
TEST(PortRules, PageReconnectByKeyNeedsTheKeyOfThePort)
{
    CFODataModel page;
    CFODrawPortsShape* pOwner = NewPortOwner(CRect(0, 0, 100, 50));
    CFOPortShape* pKeyless = AddPortAt(pOwner, CPoint(100, 25));
    auto* pNamed = new CFOPortShape;
    CFONameProperties name;
    pNamed->AddProperty(&name);
    pNamed->Init(0, 25, pOwner);
    pOwner->AddPort(pNamed);
    page.AddShape(pOwner);
    // Read once and used by three cases in a row, so this way of reconnecting has to leave the
    // port's key as it is, unlike ReconnectLinksByKey, which replaces it.
    const CString strKey = pNamed->GetKey();
    ASSERT_FALSE(strKey.IsEmpty());
    ASSERT_TRUE(pKeyless->GetKey().IsEmpty());
    struct Case {
        const char* name;
        CFOPortShape* pPort;
        CString strStartKey, strEndKey;
        bool bStart, bEnd;
    };
    const Case cases[] = {
        {"keyless port, link with empty keys", pKeyless, CString(), CString(), false, false},
        {"start key", pNamed, strKey, CString(), true, false},
        {"end key", pNamed, CString(u"other"), strKey, false, true},
        {"both keys", pNamed, strKey, strKey, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pLink = new CFOLinkShape;
        pLink->SetStartPortKey(c.strStartKey);
        pLink->SetEndPortKey(c.strEndKey);
        page.AddShape(pLink);
        // The answer is 2 in each case, even when nothing is bound, so it must not be read as the
        // number of attached ends.
        EXPECT_EQ(page.ReconnectPortByKey(c.pPort), 2);
        EXPECT_EQ(pLink->GetStartPort() == c.pPort, c.bStart);
        EXPECT_EQ(pLink->GetEndPort() == c.pPort, c.bEnd);
        // With both ends on the port, the link is still listed once.
        EXPECT_EQ(c.pPort->GetLinkCount(), c.bStart || c.bEnd ? 1 : 0);
        // The port carries over to the next case, so its list is emptied and the link's ends are
        // cleared before the page removes the link.
        c.pPort->DetachAllLinks();
        pLink->SetStartPort(nullptr);
        pLink->SetEndPort(nullptr);
        page.RemoveShape(pLink);
    }
}

TEST(PortGraph, CycleAndLinkQueries)
{
    CFODrawPortsShape* a = Held(NewPortOwner(CRect(0, 0, 50, 50)));
    CFODrawPortsShape* b = Held(NewPortOwner(CRect(100, 0, 150, 50)));
    CFOPortShape* pa = AddPortAt(a, CPoint(50, 25));
    CFOPortShape* pb = AddPortAt(b, CPoint(100, 25));
    auto* ab = Held(new PortTestLink);
    auto* ba = Held(new PortTestLink);
    // Together the two links form a circle, from a to b and back to a.
    ab->Connect(pa, pb);
    ba->Connect(pb, pa);

    FOPContainer shapes;
    // The walk follows ab to b and then ba back to a, so the starting shape itself is collected,
    // in second place. The return value 1 is not the number of shapes, which is 2.
    EXPECT_EQ(a->CollectConnectedShapes(&shapes), 1);
    ASSERT_EQ(shapes.GetCount(), 2u);
    EXPECT_EQ(shapes.GetObject(0), b);
    EXPECT_EQ(shapes.GetObject(1), a);

    FOPContainer out, in, to, all;
    EXPECT_EQ(a->GetOutgoingLinks(&out), 1);
    EXPECT_EQ(out.GetObject(0), ab);
    EXPECT_EQ(a->GetIncomingLinks(&in), 1);
    EXPECT_EQ(in.GetObject(0), ba);
    // Only links that run from a to b are wanted; ba joins the same two shapes in the other
    // direction and must stay out.
    a->GetLinksTo(b, &to);
    ASSERT_EQ(to.GetCount(), 1u);
    EXPECT_EQ(to.GetObject(0), ab);
    // GetOtherPort answers the port at the far shape and GetOwnPort the one on a itself, whichever
    // end of the link that is: ab starts at pa, while ba ends there.
    EXPECT_EQ(a->GetOtherPort(ab), pb);
    EXPECT_EQ(a->GetOwnPort(ba), pa);
    EXPECT_EQ(a->GetLinkedShape(ba), b);
    EXPECT_TRUE(a->HasOutgoingLink(ab));
    EXPECT_FALSE(a->HasOutgoingLink(ba));

    // A link with both ends on one shape counts twice.
    CFOPortShape* pa2 = AddPortAt(a, CPoint(0, 25));
    auto* loop = Held(new PortTestLink);
    loop->Connect(pa, pa2);
    // One each for ab and ba and two for the loop.
    EXPECT_EQ(a->GetAllLinks(&all), 4);
    a->Release();
    b->Release();
    for (PortTestLink* p : {ab, ba, loop})
        p->Release();
}

TEST(PortGraph, DirectionsAndAttachPointsFaceTheOtherOwner)
{
    CFODrawPortsShape* a = Held(NewPortOwner(CRect(0, 0, 100, 50)));
    CFODrawPortsShape* below = Held(NewPortOwner(CRect(0, 300, 100, 350)));
    CFODrawPortsShape* left = Held(NewPortOwner(CRect(-400, 0, -300, 50)));
    CFOPortShape* pa = AddPortAt(a, CPoint(50, 25));
    CFOPortShape* pBelow = AddPortAt(below, CPoint(50, 300));
    CFOPortShape* pLeft = AddPortAt(left, CPoint(-300, 25));
    auto* down = Held(new PortTestLink);
    auto* west = Held(new PortTestLink);
    down->Connect(pa, pBelow);
    west->Connect(pa, pLeft);
    // Angles are in degrees with y growing downward, so 90 points down and 180 to the left. Seen
    // from the lower shape the same link comes from above, which gives 270.
    EXPECT_EQ(pa->GetStartDirection(down), 90);
    EXPECT_EQ(pa->GetStartDirection(west), 180);
    EXPECT_EQ(pBelow->GetEndDirection(down), 270);
    // Out of the owner's outline toward the other owner, 4 units beyond the edge.
    EXPECT_EQ(pa->GetLinkStartPoint(down), CPoint(50, 54));
    EXPECT_EQ(pa->GetLinkStartPoint(west), CPoint(-4, 25));
    // Sides 1 and 6 have no direction and give -1.
    const struct {
        int nSide, nAngle;
    } sides[] = {{1, -1}, {2, 90}, {3, 0}, {4, 270}, {5, 180}, {6, -1}};
    for (const auto& c : sides)
        EXPECT_EQ(CFOPortShape::SideToAngle(c.nSide), c.nAngle) << c.nSide;
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(a), static_cast<CFODrawShape*>(below),
                            static_cast<CFODrawShape*>(left), static_cast<CFODrawShape*>(down),
                            static_cast<CFODrawShape*>(west)})
        p->Release();
}

// --- Marks

std::vector<std::string> LineCalls(CRecordingDC& dc)
{
    // Keeps the calls that draw lines and outlines, in their order, and drops others such as
    // changes to the DC's state, so the tests do not depend on how a mark is set up. rfind with
    // position 0 tests for a prefix.
    std::vector<std::string> calls;
    for (const CString& call : dc.GetCalls()) {
        const std::string s = call.ToUtf8();
        if (s.rfind("MoveTo", 0) == 0 || s.rfind("LineTo", 0) == 0 || s.rfind("Polygon", 0) == 0 ||
            s.rfind("Rectangle", 0) == 0 || s.rfind("Ellipse", 0) == 0)
            calls.push_back(s);
    }
    return calls;
}

TEST(PortMarks, DefaultCrossOverItsHalo)
{
    CRecordingDC dc;
    CFOPortShape port;
    port.Init(100, 100, nullptr);
    dc.ClearCalls();
    port.OnDrawFlat(&dc);
    // The first four strokes are the halo: each diagonal is drawn twice, one unit to either side
    // of its true line. The cross itself comes last and so lies on top.
    const std::vector<std::string> expected = {
        "MoveTo(97,96)", "LineTo(105,104)", "MoveTo(96,97)", "LineTo(104,105)", "MoveTo(96,103)", "LineTo(104,95)",
        "MoveTo(97,104)", "LineTo(105,96)", "MoveTo(97,97)", "LineTo(104,104)", "MoveTo(97,103)", "LineTo(104,96)"};
    EXPECT_EQ(LineCalls(dc), expected);
    // (98,98) lies on the falling diagonal of the cross, so the pixel there must have been
    // painted.
    EXPECT_NE(dc.GetPixel(98, 98), RGB(255, 255, 255));
}

// The mark stands where its point lands in device pixels, on a zoomed or a scrolled canvas alike.
TEST(PortMarks, HalfSizesStayPixelsAtEveryZoomAndWidth)
{
    struct Case {
        int nZoom;
        int nWidth;
        CPoint org;  // of the window
    };
    for (const Case& c : {Case{2, 6, CPoint()}, Case{1, 7, CPoint()}, Case{1, 6, CPoint(50, 40)},
                          Case{2, 6, CPoint(-30, 20)}}) {
        const int nZoom = c.nZoom, nWidth = c.nWidth;
        CRecordingDC dc(400, 400);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1, 1);
        dc.SetViewportExt(nZoom, nZoom);
        dc.SetWindowOrg(c.org.x, c.org.y);
        CFOPortShape port;
        port.Init(100, 100, nullptr);
        port.SetPropInt(P_ID_PORTWIDTH, nWidth);
        port.SetPropInt(P_ID_PORTTYPE, 0);
        CRect rc = port.GetPortRect();
        dc.LPtoDP(&rc);
        // The centre is taken after the conversion to device pixels, because the mark is built
        // around that pixel and not scaled from its logical size.
        const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
        dc.ClearCalls();
        port.OnDrawFlat(&dc);
        CString expected;
        // Half of 6 and, in whole numbers, half of 7 are both 3, and that 3 is meant in pixels: at
        // zoom 2 a mark that scaled with the canvas would reach 6 to each side.
        expected.Format(u"Rectangle(%d,%d,%d,%d)", cx - 3, cy - 3, cx + 3, cy + 3);
        EXPECT_EQ(LineCalls(dc), std::vector<std::string>{expected.ToUtf8()})
            << nZoom << " " << nWidth << " " << c.org.x << "," << c.org.y;
        // Drawn at those pixels: the left edge in the default blue pen.
        dc.Flush();
        const QRgb px = dc.GetImage()->pixel(cx - 3, cy);
        EXPECT_EQ(RGB(qRed(px), qGreen(px), qBlue(px)), RGB(0, 0, 255))
            << nZoom << " " << nWidth << " " << c.org.x << "," << c.org.y;
    }
}

// In the page the default cross is blue over a white halo; while dragged every mark is red and
// the cross has no halo.
TEST(PortMarks, BlueOverAWhiteHaloAndRedWhileDragged)
{
    struct Case {
        int nStyle;
        bool bTracking;
        CPoint at;
        COLORREF colour;
    };
    // Neither white nor a colour of the marks, so a white halo pixel cannot be mistaken for
    // untouched canvas.
    const COLORREF kGround = RGB(10, 20, 30);
    // For style 6, (99,99) lies on the cross and (98,97) one unit beside it: white halo in the
    // page, bare ground while dragged. The points for styles 0 and 5 lie on their strokes in both
    // drawings.
    const Case cases[] = {
        {6, false, CPoint(99, 99), RGB(0, 0, 255)},    {6, false, CPoint(98, 97), RGB(255, 255, 255)},
        {6, true, CPoint(99, 99), RGB(255, 0, 0)},     {6, true, CPoint(98, 97), kGround},
        {0, false, CPoint(97, 100), RGB(0, 0, 255)},   {0, true, CPoint(97, 100), RGB(255, 0, 0)},
        {5, false, CPoint(101, 101), RGB(0, 0, 255)},  {5, true, CPoint(101, 101), RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        CFOPortShape port;
        port.Init(100, 100, nullptr);
        port.SetPropInt(P_ID_PORTTYPE, c.nStyle);
        CImageDC dc(200, 200);
        dc.FillSolidRect(0, 0, 200, 200, kGround);
        // DrawPort is the drawing used while dragging, OnDrawFlat the one in the page.
        if (c.bTracking)
            port.DrawPort(&dc);
        else
            port.OnDrawFlat(&dc);
        dc.Flush();
        const QRgb px = dc.GetImage()->pixel(c.at.x, c.at.y);
        EXPECT_EQ(RGB(qRed(px), qGreen(px), qBlue(px)), c.colour) << c.nStyle << " " << c.bTracking;
    }
}

// Only a port of one point has a mark; drawn or not, the caller gets its DC back as it was.
TEST(PortMarks, OnlyAOnePointPortDrawsAndTheDCComesBackAsItWas)
{
    struct Case {
        int nPoints;
        int nStyle;
        bool bMark;
    };
    // The third case differs from the first in the number of points alone, the second in the style
    // alone.
    for (const Case& c : {Case{1, 0, true}, Case{1, -1, false}, Case{2, 0, false}}) {
        CFOPortShape port;
        port.Init(100, 100, nullptr);
        port.SetPropInt(P_ID_PORTTYPE, c.nStyle);
        if (c.nPoints != 1)
            port.SetPointCount(c.nPoints);
        CRecordingDC dc(400, 400);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1, 1);
        dc.SetViewportExt(2, 2);
        // Origin, scale and pen are unlike a new DC's, so a drawing that merely reset the DC to
        // its defaults would not pass for one that restores it.
        dc.SetWindowOrg(10, 20);
        CPen pen(PS_SOLID, 0, RGB(1, 2, 3));
        CPen* pOld = dc.SelectObject(&pen);
        dc.ClearCalls();
        port.OnDrawFlat(&dc);
        EXPECT_EQ(LineCalls(dc).size(), c.bMark ? 1u : 0u) << c.nPoints << " " << c.nStyle;
        EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC) << c.nPoints << " " << c.nStyle;
        EXPECT_EQ(dc.GetWindowOrg(), CPoint(10, 20)) << c.nPoints << " " << c.nStyle;
        // SelectObject answers the pen selected until now, which must be the caller's. The same
        // call takes that pen out of the DC before it is destroyed.
        EXPECT_EQ(dc.SelectObject(pOld), &pen) << c.nPoints << " " << c.nStyle;
    }
}

TEST(PortMarks, StylesInPageAndTrackingDrawing)
{
    // The page column of style 6 is empty because its cross over the halo has a test of its own,
    // and the loop skips it. For style 5 the page strokes run one unit further than the tracked
    // ones, to 104 instead of 103.
    const struct {
        int nStyle;
        std::vector<std::string> page, tracking;
    } cases[] = {
        {-1, {}, {}},
        {1, {"Ellipse(97,97,103,103)"}, {"Ellipse(97,97,103,103)"}},
        {2, {"Polygon(5)"}, {"Polygon(5)"}},
        {5, {"MoveTo(97,97)", "LineTo(104,104)", "MoveTo(104,97)", "LineTo(97,104)"},
         {"MoveTo(97,97)", "LineTo(103,103)", "MoveTo(103,97)", "LineTo(97,103)"}},
        {6, {}, {"MoveTo(97,97)", "LineTo(104,104)", "MoveTo(97,103)", "LineTo(104,96)"}},
        {7, {"Polygon(4)"}, {}},
        {8, {"Polygon(4)"}, {}},
        {9, {}, {}},
    };
    for (const auto& c : cases) {
        CFOPortShape port;
        port.Init(100, 100, nullptr);
        port.SetPropInt(P_ID_PORTTYPE, c.nStyle);
        CRecordingDC dc;
        port.DrawPort(&dc);
        std::vector<std::string> tracking = LineCalls(dc);
        // The shape's own tracking outline of one point comes first; keep the mark.
        if (tracking.size() > c.tracking.size())
            tracking.erase(tracking.begin(), tracking.end() - static_cast<long>(c.tracking.size()));
        EXPECT_EQ(tracking, c.tracking) << c.nStyle;
        if (c.nStyle == 6)
            continue;
        // The tracking drawing is still in the record and has to go before the page drawing is
        // looked at.
        dc.ClearCalls();
        port.OnDrawFlat(&dc);
        EXPECT_EQ(LineCalls(dc), c.page) << c.nStyle;
    }
}

TEST(PortMarks, StylesMatchTheirReference)
{
    CImageDC dc(190, 24);
    for (int nStyle = 0; nStyle <= 8; ++nStyle) {
        CFOPortShape port;
        // The marks stand 20 units apart, with centres from 12 to 172, so marks of 12 units do not
        // touch and all nine fit into the 190 wide canvas.
        port.Init(12 + 20 * nStyle, 12, nullptr);
        port.SetPropInt(P_ID_PORTTYPE, nStyle);
        port.SetPropInt(P_ID_PORTWIDTH, 12);
        port.SetPropInt(P_ID_PORTHEIGHT, 12);
        port.SetBkColor(RGB(250, 200, 40));
        // Preparing and restoring the DC frame each port's drawing, so no setting made for one
        // style can reach the next.
        port.PrepareDrawDC(&dc);
        port.OnDrawFlat(&dc);
        port.RestoreDrawDC(&dc);
    }
    // Drawing may still be pending in the DC; the image is copied only after it has been written
    // out.
    dc.Flush();
    refimage::ExpectMatchesReference(dc.GetImage()->copy(), QString(QV_SOURCE_DIR) + "/tests/shapes/data/ports",
                                     "port_styles.png");
}

// --- Line handle and path point references

TEST(LineHandle, EndsMoveAndTheHitAreaFollows)
{
    CFOPLineHandle handle;
    EXPECT_EQ(handle.GetChanged(), 1);
    handle.SetPoints(CPoint(10, 10), CPoint(50, 10));
    // TRUE picks the start and FALSE the end: (10,10) moved by (5,-3) gives (15,7), and the other
    // end stays.
    handle.MoveEnd(CSize(5, -3), TRUE);
    EXPECT_EQ(handle.GetStart(), CPoint(15, 7));
    EXPECT_EQ(handle.GetEnd(), CPoint(50, 10));
    handle.MoveEnd(CSize(0, 30), FALSE);
    EXPECT_EQ(handle.GetStart(), CPoint(15, 7));
    EXPECT_EQ(handle.GetEnd(), CPoint(50, 40));
    // Both ends take the same offset: (15,7) goes to (10,10) and (50,40) to (45,43).
    handle.MoveBothEnds(CSize(-5, 3));
    EXPECT_EQ(handle.GetStart(), CPoint(10, 10));
    EXPECT_EQ(handle.GetEnd(), CPoint(45, 43));
    // The hit area is the segment as it is now.
    EXPECT_TRUE(handle.HitTest(CPoint(27, 26), 2));
    EXPECT_FALSE(handle.HitTest(CPoint(50, 10), 2));
    const CRect rc = handle.GetBoundRect();
    EXPECT_TRUE(rc.PtInRect(CPoint(20, 20)));
    EXPECT_FALSE(rc.PtInRect(CPoint(5, 5)));
}

TEST(LineHandle, DrawsItsGripsInDevicePixels)
{
    CFOPLineHandle handle;
    handle.SetPoints(CPoint(10, 10), CPoint(50, 10));
    CRecordingDC dc(200, 100);
    // The line from (10,10) to (50,10) is thereby shown from (30,40) to (70,40), and the recorded
    // calls have to give these device positions.
    dc.SetViewportOrg(20, 30);
    dc.ClearCalls();
    handle.Draw(&dc, CSize(4, 4));
    std::vector<std::string> calls;
    for (const CString& s : dc.GetCalls())
        if (s.Find(u"MoveTo(") == 0 || s.Find(u"LineTo(") == 0 || s.Find(u"Ellipse(") == 0)
            calls.push_back(s.ToUtf8());
    // The line, then at each end the ring inside the grown grip and the cross through it.
    const std::vector<std::string> expected = {
        "MoveTo(30,40)", "LineTo(70,40)",   "Ellipse(29,39,32,42)", "MoveTo(26,40)", "LineTo(35,40)",
        "MoveTo(30,36)", "LineTo(30,45)",   "Ellipse(69,39,72,42)", "MoveTo(66,40)", "LineTo(75,40)",
        "MoveTo(70,36)", "LineTo(70,45)",
    };
    EXPECT_EQ(calls, expected);
    // The viewport is the caller's again.
    POINT pt{0, 0};
    dc.LPtoDP(&pt);
    EXPECT_EQ(CPoint(pt), CPoint(20, 30));
}

TEST(PathPointRef, LocatesThePointBothWays)
{
    // An open path: a curve from (0,0) to (30,0) with two control points, then a line.
    const POINT pts[5] = {{0, 0}, {10, -10}, {20, -10}, {30, 0}, {40, 10}};
    // Points 0, 3 and 4 lie on the path; 1 and 2 only bend the curve between 0 and 3.
    const BYTE flags[5] = {FOP_POINT_NORMAL, FOP_POINT_CONTROL, FOP_POINT_CONTROL, FOP_POINT_NORMAL, FOP_POINT_NORMAL};
    auto* pPath = new CFOPathShape;
    pPath->AddRef();
    pPath->CreateFromPointList(pts, flags, 5, FALSE);
    // A control point is no anchor itself but gives the position of one: 3 for point 1 and 4 for
    // point 2. For an anchor such as point 3 these two fields stay 0.
    struct Case {
        int nPoint;
        int nAnchorPolygon, nAnchorPosition, nPolygon, nPosition, bAnchor;
    } cases[] = {
        {1, 0, 3, 0, 1, 0},
        {2, 0, 4, 0, 2, 0},
        {3, 0, 0, 0, 3, 1},
        // Past the path's points: zeros and no anchor.
        {9, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPoint);
        const FOPPathPointRef ref(c.nPoint, pPath);
        EXPECT_EQ(ref.m_nAnchorPolygon, c.nAnchorPolygon);
        EXPECT_EQ(ref.m_nAnchorPosition, c.nAnchorPosition);
        EXPECT_EQ(ref.m_nPolygon, c.nPolygon);
        EXPECT_EQ(ref.m_nPosition, c.nPosition);
        EXPECT_EQ(ref.m_bAnchor, c.bAnchor);
        EXPECT_EQ(ref.m_nLastPosition, 0);
    }
    // By polygon and position: an anchor that starts a curve has its controls with it.
    const FOPPathPointRef curve(0, 0, pPath);
    EXPECT_EQ(curve.m_nPoint, 0);
    EXPECT_EQ(curve.m_bAnchor, 1);
    const FOPPathPointRef line(0, 3, pPath);
    EXPECT_EQ(line.m_nPoint, 3);
    EXPECT_EQ(line.m_bAnchor, 0);

    // The square of twice the tolerance: 6 left and above in, 6 right or below out.
    struct Hit {
        CPoint pt;
        bool bIn;
    } hits[] = {{CPoint(24, -6), true}, {CPoint(35, 5), true}, {CPoint(23, 0), false},
                {CPoint(36, 0), false}, {CPoint(30, 6), false}, {CPoint(30, -7), false}};
    // Point 3 lies at (30,0), so with a tolerance of 3 the square covers x from 24 to 35 and y
    // from -6 to 5.
    FOPPathPointRef ref(3, pPath);
    for (const Hit& h : hits)
        EXPECT_EQ(ref.HitTest(h.pt, 3), h.bIn) << h.pt.x << "," << h.pt.y;
    // Without a path there is no point to compare with, and the test answers false even for the
    // former place of the point.
    ref.m_pPath = nullptr;
    EXPECT_FALSE(ref.HitTest(CPoint(30, 0), 3));

    // A path of one closed polygon gives its last position.
    auto* pClosed = new CFOPathShape;
    pClosed->AddRef();
    const POINT square[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    pClosed->CreateFromPoints(square, 4, TRUE);
    const FOPPathPointRef closed(2, pClosed);
    // The expected value comes from the outline's own count and not from the four points passed
    // in, so it holds for whatever number of points the closed outline keeps.
    EXPECT_EQ(closed.m_nLastPosition, static_cast<int>(pClosed->GetPathOutline().GetObject(0)->GetPointCount()) - 1);
    EXPECT_GT(closed.m_nLastPosition, 0);

    // The list keeps copies and lets them go.
    FOPPathPointRefList list;
    list.Add(closed);
    list.Add(FOPPathPointRef(1, pPath));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_NE(list.GetAt(0), &closed);
    EXPECT_EQ(list.GetAt(1)->m_nAnchorPosition, 3);
    // An index equal to the count answers null.
    EXPECT_EQ(list.GetAt(2), nullptr);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    pClosed->Release();
    pPath->Release();
}

}  // namespace

// The crossing records are made by class name; a connect stores only its segment, so one read
// back has no crossings and the orthogonal one's extra integer is not kept.
TEST(LineConnect, CrossingRecordsAreMadeByNameAndStoreOnlyTheSegment)
{
    for (const char* name : {"CFOLineConnect", "CFOOrthogonalLineConnect", "CFOLineBridge"}) {
        // The lookup by name works only for registered classes; a class that lost its registration
        // would already stop here.
        const CRuntimeClass* pClass = CRuntimeClass::FromName(name);
        ASSERT_NE(pClass, nullptr) << name;
        // Schema 1 together with the high bit that MFC's VERSIONABLE_SCHEMA sets.
        EXPECT_EQ(pClass->m_wSchema, 0x80000001u) << name;
        std::unique_ptr<CObject> p(pClass->CreateObject());
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->IsKindOf(pClass)) << name;
    }
    CFOOrthogonalLineConnect line;
    line.m_ptStart = FOPPoint(1, -2);
    line.m_ptEnd = FOPPoint(300, 4);
    // Both numbers differ from 0, so it shows which of them the record keeps: this one comes back
    // as 9, the extra one as 0.
    line.m_nValue = 9;
    line.m_nExtra = 5;
    line.AddBridge(new CFOLineBridge);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) {
        CObject* p = &line;
        // Storing through the pointer writes the class along with the fields, so the read can
        // create the orthogonal kind without being told.
        ar << p;
    });
    LoadBytes(bytes, [&](CArchive& ar) {
        CObject* p = nullptr;
        ar >> p;
        // Takes the object over before the first ASSERT, so that a failing check does not leave it
        // behind.
        std::unique_ptr<CObject> owned(p);
        ASSERT_NE(p, nullptr);
        // The static_cast below is valid only once this has been established.
        ASSERT_TRUE(p->IsKindOf(RUNTIME_CLASS(CFOOrthogonalLineConnect)));
        const auto* back = static_cast<CFOOrthogonalLineConnect*>(p);
        EXPECT_EQ(back->m_ptStart, line.m_ptStart);
        EXPECT_EQ(back->m_ptEnd, line.m_ptEnd);
        EXPECT_EQ(back->m_nValue, 9);
        EXPECT_EQ(back->m_nExtra, 0);
        EXPECT_EQ(back->GetBridgeCount(), 0);
    });
    const std::vector<BYTE> record = StoreBytes([&](CArchive& ar) { line.Serialize(ar); });
    // Five values of four bytes: two points with two coordinates each, and m_nValue. Neither the
    // extra integer nor the bridge adds a byte.
    EXPECT_EQ(record.size(), 20u);
    CFOLineBridge bridge;
    // A bridge by itself stores nothing, so its record is empty.
    EXPECT_TRUE(StoreBytes([&](CArchive& ar) { bridge.Serialize(ar); }).empty());
}
