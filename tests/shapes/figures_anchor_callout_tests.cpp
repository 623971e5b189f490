// Shapes on an axis with signed anchor distances (the anchor base, three block arrows and the
// lightning flash), the callouts with their pointer and bubbles, and the cloud figure: outlines,
// anchor moves and drags, ports on the ends, creation by the page, storage and damaged records,
// and one picture of all of them against a reference image made by this code
// (QV_UPDATE_REFERENCES=1 writes it anew).
#include "archive_bytes.h"
#include "dc.h"
#include "exception.h"
#include "figures/foadvanchorshape.h"
#include "figures/fobaseendobject.h"
#include "figures/focalloutshape.h"
#include "figures/focaptionshape.h"
#include "figures/forectshape.h"
#include "geometry/foarea.h"
#include "geometry/foppolygon.h"
#include "lines/fopathshape.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fopagehooks.h"
#include "../support/scoped_proxy.h"
#include "../support/archive_damage.h"
#include "../support/reference_image.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks shapes that are sized by dragging anchor handles: arrows and a flash on an axis, callouts
// and captions with a tail, and clouds. Helpers create a counted shape, turn its points into text
// and pass it through an in-memory archive, so that a test can compare whole outlines and whole
// records. Committed moves change a shape's own values, while the tracking calls change a second
// set that ResetTrackPoints puts back; many tests read both. Other tests go through a page, damage
// stored bytes, or draw into an image and look at its pixels. Expected coordinates are worked out
// from small creation rectangles, so a change in rounding shows up here.
struct AcReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
// Owns one counted reference, since the deleter calls Release and not delete. Wherever a raw
// pointer from new goes in, the test must also call AddRef, either just before or just after.
template <class T>
using AcPtr = std::unique_ptr<T, AcReleaser>;

// Takes the reference before Create runs, so the shape is already counted while it sets itself up,
// and hands that same reference to the returned pointer.
template <class T>
AcPtr<T> AcNew(const CRect& rc, const CString& strCaption = CString())
{
    auto* p = new T;
    p->AddRef();
    p->Create(rc, strCaption);
    return AcPtr<T>(p);
}

// Writes each point as "(x,y) " with a space after the last one too, which is why the expected
// strings end in a space. Comparing text makes a failure print both outlines in full.
std::string AcPoints(const POINT* p, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ") ";
    return s;
}

std::string AcPoints(const std::vector<POINT>& points) { return AcPoints(points.data(), static_cast<int>(points.size())); }

// Reads coordinates alone and leaves the point flags out, so a curve's control points look like
// corners in this text. Tests that care about curves check the flags separately.
std::string AcPoints(const FOPSimplePolygon& polygon)
{
    std::vector<POINT> points;
    for (LONG i = 0; i < polygon.GetPointCount(); ++i)
        points.push_back(polygon.GetPoint(i));
    return AcPoints(points);
}

// Orders points by x, then y, so two outlines that visit the same points in another order or
// direction compare as equal. Duplicates stay, so the counts must agree as well.
std::vector<POINT> AcSorted(std::vector<POINT> points)
{
    std::sort(points.begin(), points.end(), [](const POINT& a, const POINT& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return points;
}

// Calls the shape's own Serialize directly, without a page around it. The class is therefore
// chosen by the object that the bytes are later loaded into, and comparing two results compares
// the whole record of a shape.
std::vector<BYTE> AcStore(CFODrawShape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

void AcLoad(CFODrawShape& shape, const std::vector<BYTE>& bytes)
{
    LoadBytes(bytes, [&](CArchive& ar) { shape.Serialize(ar); });
}

// Ports are made only while the kit allows them.
struct AcAllowPorts {
    // The guard must stand before the shapes are created. Its destructor puts the earlier setting
    // back even when an ASSERT leaves the test early, so later tests see the option as they would
    // have without this one.
    AcAllowPorts() : bOld(FOGetPortKitOptions().bAllowPorts) { FOGetPortKitOptions().bAllowPorts = TRUE; }
    ~AcAllowPorts() { FOGetPortKitOptions().bAllowPorts = bOld; }
    BOOL bOld;
};

// Gives the port's first point, or (-99999, -99999) when the port is absent or has no points. No
// expected position has that value, so a missing port fails a comparison instead of dereferencing
// null.
CPoint AcPortPoint(CFODrawPortsShape& shape, int i)
{
    CFODrawShape* pPort = shape.PortFromNumber(i);
    return pPort && pPort->GetPointCount() > 0 ? CPoint(pPort->GetPointArray()[0]) : CPoint(-99999, -99999);
}

}  // namespace

// ---- The anchor base

TEST(FigureAnchorBase, NewShapeHasFiveHandlesOnThePerpendicularThroughTheStart)
{
    AcPtr<CFOPAdvAnchorShape> p = AcNew<CFOPAdvAnchorShape>(CRect(0, 0, 100, 50));
    EXPECT_EQ(p->GetShapeType(), 213);
    EXPECT_EQ(p->GetRuntimeClass()->m_wSchema, 1u | VERSIONABLE_SCHEMA);
    EXPECT_EQ(AcPoints(p->GetPointArray(), 2), "(0,0) (100,50) ");
    CFOShapeHandleList handles;
    p->AddExtraHandles(&handles);
    ASSERT_EQ(handles.GetHandleCount(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(p->GetAnchorValue(k), 20.0);
        EXPECT_EQ(handles.GetHandle(k)->GetType(), 14 + k);
        // The axis runs from (0,0) to (100,50), so its unit normal is about (-0.447, 0.894).
        // Twenty units along it from the start give (-8.9, 17.9), rounded to (-9, 18). The five
        // handles start with the same value and so lie on one point.
        EXPECT_EQ(handles.GetHandle(k)->GetPoint(), CPoint(-9, 18)) << k;
    }
    CFOShapeHandleList ends;
    p->AddResizeHandles(&ends);
    ASSERT_EQ(ends.GetHandleCount(), 2);
    EXPECT_EQ(ends.GetHandle(1)->GetType(), 9);
    CPoint pt;
    EXPECT_FALSE(p->CalcRotateHandlePoint(pt));
    // Made by type id.
    AcPtr<CFODrawShape> pByType(FONewShapeOfType(213));
    ASSERT_TRUE(pByType);
    // The pointer will release one reference, so one is taken here, after the null check above.
    pByType->AddRef();
    EXPECT_EQ(pByType->GetRuntimeClass(), p->GetRuntimeClass());
}

TEST(FigureAnchorBase, CrossingTheAxisFlipsTheSignAndSlidingAlongItKeepsThePlace)
{
    struct Case {
        int dx, dy;
        double dValue;  // about
        CPoint handle;
    };
    // The handle starts at (-9,18). Moves of (20,10) and (-40,-20) run along the axis and leave
    // its distance alone; (18,-36) takes it to (9,-18), the same distance on the other side, so
    // the value turns negative.
    const Case cases[] = {
        {20, 10, 20.0, CPoint(-9, 18)},    // along the axis
        {-40, -20, 20.0, CPoint(-9, 18)},  // along, backwards
        {18, -36, -20.0, CPoint(9, -18)},  // across
    };
    for (int nFamily = 0; nFamily < 2; ++nFamily)
        for (const Case& c : cases) {
            AcPtr<CFOPAdvAnchorShape> p = AcNew<CFOPAdvAnchorShape>(CRect(0, 0, 100, 50));
            // Row 0 of the outer loop uses the first anchor and row 1 the second, each with its
            // own move call, to show that both follow the same rule and do not disturb each other.
            EXPECT_TRUE(nFamily == 0 ? p->MoveAnchor(c.dx, c.dy) : p->MoveExtAnchor(c.dx, c.dy));
            // The handle is kept in whole units: (-9,18) is about 20.12 from the axis, not 20. A
            // value worked out again from the handle may differ by that much, hence the tolerance
            // of 0.2.
            EXPECT_NEAR(p->GetAnchorValue(nFamily), c.dValue, 0.2) << c.dx << "," << c.dy;
            // A committed move leaves the tracked value equal to the real one, so the next drag
            // starts from the new size.
            EXPECT_EQ(p->GetAnchorTrackValue(nFamily), p->GetAnchorValue(nFamily));
            EXPECT_EQ(p->GetAnchor(nFamily == 0 ? CFODrawShape::kAnchorFirst : CFODrawShape::kAnchorExt, 0), c.handle)
                << c.dx << "," << c.dy;
            EXPECT_EQ(p->GetAnchorValue(1 - nFamily), 20.0);  // the other anchor stays
        }
    // Onto the axis the distance is 1, never 0.
    AcPtr<CFOPAdvAnchorShape> onAxis = AcNew<CFOPAdvAnchorShape>(CRect(0, 0, 100, 50));
    // Moving (-9,18) by (9,-18) puts the handle exactly on the start of the axis, where the
    // distance would be zero and no side could be told. The magnitude is held at 1; either sign is
    // accepted.
    onAxis->MoveAnchor(9, -18);
    EXPECT_EQ(std::fabs(onAxis->GetAnchorValue(0)), 1.0);
    // A second crossing flips it back.
    AcPtr<CFOPAdvAnchorShape> p = AcNew<CFOPAdvAnchorShape>(CRect(0, 0, 100, 50));
    p->MoveAnchor(18, -36);
    p->MoveAnchor(-18, 36);
    EXPECT_NEAR(p->GetAnchorValue(0), 20.0, 0.2);
    EXPECT_EQ(p->GetAnchorPoint(), CPoint(-9, 18));
}

TEST(FigureAnchorBase, DraggingChangesOnlyTheTrackedValue)
{
    AcPtr<CFOPAdvAnchorShape> p = AcNew<CFOPAdvAnchorShape>(CRect(0, 0, 100, 50));
    // Starts a drag from the shape's current values. TrackAnchor then writes the tracked value
    // alone, which the unchanged value and handle below confirm.
    p->ResetTrackPoints();
    EXPECT_TRUE(p->TrackAnchor(18, -36));
    EXPECT_NEAR(p->GetAnchorTrackValue(0), -20.0, 0.2);
    EXPECT_EQ(p->GetAnchorValue(0), 20.0);
    EXPECT_EQ(p->GetAnchorPoint(), CPoint(-9, 18));
    // Back on the handle's own side, whatever side the last drag step was on.
    EXPECT_TRUE(p->TrackAnchor(10, 5));
    // This offset runs along the axis and is measured from the settled handle, not from the
    // previous drag step. The distance is that of the rounded point (-9,18), about 20.12, which is
    // why 20.1 is expected.
    EXPECT_NEAR(p->GetAnchorTrackValue(0), 20.1, 0.1);

    // Dragging an end drags the handles with it.
    p->ResetTrackPoints();
    // The second end goes to (100,100) in the feedback, so the axis stands at 45 degrees and 20
    // units along its normal are (-14,14). The real end stays at (100,50), as the points read
    // afterwards show.
    EXPECT_TRUE(p->TrackVertex(1, 0, 50));
    EXPECT_EQ(p->GetAnchor(CFODrawShape::kAnchorFirst, 2), CPoint(-14, 14));
    EXPECT_EQ(AcPoints(p->GetPointArray(), 2), "(0,0) (100,50) ");
}

TEST(FigureAnchorBase, EndMovesReplaceTheHandlesOnTheirPerpendiculars)
{
    AcPtr<CFOPAdvAnchorShape> p = AcNew<CFOPAdvAnchorShape>(CRect(0, 0, 100, 50));
    // Unlike the tracked version, this commits the end. All five handles have to follow, so the
    // loop casts each index from 0 to 4 to its anchor family and expects the same new place.
    EXPECT_TRUE(p->MoveVertex(1, 0, 50));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(p->GetAnchor(static_cast<CFODrawShape::AnchorFamily>(k), 0), CPoint(-14, 14)) << k;

    // An end set without the shape's own move leaves the handles; a move by nothing puts each
    // back on the new perpendicular at its value.
    AcPtr<CFOPNewSingleArrowShape> arrow = AcNew<CFOPNewSingleArrowShape>(CRect(0, 0, 200, 100));
    // SetPoint writes the end directly and skips the handle update, so the handle stays above the
    // old middle at x 100. The zero move then finds the new middle, (0 + 400) / 2 = 200, and keeps
    // the distance of 50.
    arrow->SetPoint(1, CPoint(400, 50));
    EXPECT_EQ(arrow->GetAnchorPoint(), CPoint(100, 100));
    EXPECT_TRUE(arrow->MoveAnchor(0, 0));
    EXPECT_EQ(arrow->GetAnchorPoint(), CPoint(200, 100));
    EXPECT_EQ(arrow->GetAnchorValue(0), 50.0);
    EXPECT_EQ(AcPoints(arrow->GetOutlinePoints()), "(0,50) (50,100) (50,75) (400,75) (400,25) (50,25) (50,0) ");
}

TEST(FigureAnchorBase, StorageKeepsSinglePrecisionAndCopiesStartWithNoSides)
{
    AcPtr<CFOPAdvAnchorShape> p = AcNew<CFOPAdvAnchorShape>(CRect(0, 0, 100, 50));
    // Picked because 0.1 has no exact binary form. Written as a 4-byte float and widened again, it
    // comes back as 0.10000000149011612, in the tracked value as well as in the real one.
    p->SetAnchorValue(2, 0.1);
    p->SetInsideFlag(1);
    p->SetShowCaption(2);
    // Two moves leave a side recorded on the first anchor. Without them the side would give the
    // copy below nothing to differ from.
    p->MoveAnchor(18, -36);
    p->MoveAnchor(-1, 0);  // begins on the positive side
    EXPECT_EQ(p->GetAnchorSide(0), 1);
    const std::vector<BYTE> bytes = AcStore(*p);
    CFOPAdvAnchorShape back;
    AcLoad(back, bytes);
    EXPECT_EQ(back.GetAnchorValue(2), 0.10000000149011612);
    EXPECT_EQ(back.GetAnchorTrackValue(2), 0.10000000149011612);
    EXPECT_EQ(back.GetAnchorPoint(), p->GetAnchorPoint());
    EXPECT_EQ(back.GetInsideFlag(), 1);
    EXPECT_EQ(back.GetShowCaption(), 2);
    EXPECT_EQ(AcStore(back), bytes);
    // The record ends with each anchor's stored point and value, then the inside flag and the
    // caption flag, in that order.
    ASSERT_GE(bytes.size(), 68u);
    // The tail is five anchors of 12 bytes, two 4-byte coordinates and a 4-byte float each, then
    // two 4-byte flags: 5 * 12 + 8 = 68. So offset 12 is the second anchor's point, 20 its value,
    // 32 the third anchor's value and 60 the flags.
    const BYTE* pTail = bytes.data() + bytes.size() - 68;
    std::int32_t nInt[2] = {};
    float fValue = 0;
    std::memcpy(nInt, pTail + 12, 8);
    std::memcpy(&fValue, pTail + 20, 4);
    EXPECT_EQ(CPoint(nInt[0], nInt[1]), p->GetAnchor(CFODrawShape::kAnchorExt, 1));
    EXPECT_EQ(fValue, 20.0f);
    std::memcpy(&fValue, pTail + 32, 4);
    EXPECT_EQ(fValue, 0.1f);
    std::memcpy(nInt, pTail + 60, 8);
    EXPECT_EQ(nInt[0], 1);
    EXPECT_EQ(nInt[1], 2);

    // A copy takes the values and both flags over, but not the sides: these start at 0 for each
    // anchor, although the original has 1 on its first.
    AcPtr<CFODrawShape> pCopy(p->Copy());
    pCopy->AddRef();
    auto* pAnchor = dynamic_cast<CFOPAdvAnchorShape*>(pCopy.get());
    ASSERT_TRUE(pAnchor);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(pAnchor->GetAnchorValue(k), p->GetAnchorValue(k));
        EXPECT_EQ(pAnchor->GetAnchorSide(k), 0);
    }
    EXPECT_EQ(pAnchor->GetInsideFlag(), 1);
    EXPECT_EQ(pAnchor->GetShowCaption(), 2);
}

// ---- Arrows and the flash

// A copy of a shape's geometry snapshot gives the shape back as the snapshot itself does, for
// every kind with a snapshot of its own: the same record and the same values a drag tracks.
TEST(FigureAnchorCallout, ACopiedSnapshotRestoresTheShapeAsItsOriginal)
{
    // Each row makes one kind of shape and says which of its values a drag would change, as text.
    // The loop below can then treat kinds with quite different fields alike.
    struct Row {
        const char* pszKind;
        std::function<AcPtr<CFODrawShape>()> make;  // with tracked values apart from its own
        std::function<std::string(CFODrawShape&)> tracked;
    };
    const Row rows[] = {
        {"anchor axis",
         [] {
             AcPtr<CFOPAdvAnchorShape> p = AcNew<CFOPAdvAnchorShape>(CRect(0, 0, 100, 50));
             p->SetAnchorValue(2, 33.0);
             // Leaves the first anchor with a tracked value near -20 while its own stays at 20. A
             // snapshot that kept just one of the two would be caught by this row.
             p->ResetTrackPoints();
             p->TrackAnchor(18, -36);
             return AcPtr<CFODrawShape>(std::move(p));
         },
         [](CFODrawShape& s) {
             auto& p = dynamic_cast<CFOPAdvAnchorShape&>(s);
             std::string str;
             for (int k = 0; k < CFOPAdvAnchorShape::kAnchors; ++k)
                 str += std::to_string(p.GetAnchorValue(k)) + "/" + std::to_string(p.GetAnchorTrackValue(k)) + " ";
             return str;
         }},
        {"rect callout",
         [] {
             AcPtr<CFOPRectCalloutShape> p = AcNew<CFOPRectCalloutShape>(CRect(0, 0, 100, 100));
             p->MoveAnchor(40, 13);
             p->MoveExtAnchor(9, 30);
             return AcPtr<CFODrawShape>(std::move(p));
         },
         [](CFODrawShape& s) {
             auto& p = dynamic_cast<CFOPCalloutShape&>(s);
             return std::to_string(p.GetHalfWidth()) + " " + std::to_string(p.GetHalfHeight());
         }},
        {"path",
         [] {
             // This kind lists no tracked values, so its row rests on the stored record after a
             // corner has been moved.
             AcPtr<CFOPathShape> p = AcNew<CFOPathShape>(CRect(10, 10, 90, 60));
             p->MoveVertex(1, 120, 75);
             return AcPtr<CFODrawShape>(std::move(p));
         },
         [](CFODrawShape&) { return std::string(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszKind);
        AcPtr<CFODrawShape> p = row.make();
        const std::string strTrackedBefore = row.tracked(*p);
        std::unique_ptr<FOShapeGeometryState> pState(p->CaptureGeometryState());
        ASSERT_NE(pState, nullptr);
        std::unique_ptr<FOShapeGeometryState> pCopy(pState->Clone());
        ASSERT_NE(pCopy, nullptr);
        // Moves, scales and ends any tracking, so both the geometry and the tracked values differ
        // from the snapshot. It runs before each restore; otherwise the second restore would start
        // from a shape that is right already.
        const auto change = [&p] {
            p->OffsetPosition(7, 9);
            p->Scale(1.5, 0.5, 0, 0);
            p->ResetTrackPoints();
        };
        change();
        // A copy equals its state; the shape's state after the change does not, either way round.
        EXPECT_TRUE(pCopy->IsEqual(*pState));
        std::unique_ptr<FOShapeGeometryState> pChanged(p->CaptureGeometryState());
        ASSERT_NE(pChanged, nullptr);
        EXPECT_FALSE(pChanged->IsEqual(*pState));
        EXPECT_FALSE(pState->IsEqual(*pChanged));
        // The original snapshot goes first and its result becomes the standard. The shape is then
        // changed again and restored from the clone, which must give the same bytes and tracked
        // values.
        p->ApplyGeometryState(pState.get());
        const std::vector<BYTE> bytes = AcStore(*p);
        const std::string strTracked = row.tracked(*p);
        // The state gives back the values a drag tracks as they were when it was taken.
        EXPECT_EQ(strTracked, strTrackedBefore);
        change();
        p->ApplyGeometryState(pCopy.get());
        EXPECT_EQ(AcStore(*p), bytes);
        EXPECT_EQ(row.tracked(*p), strTracked);
    }
}

TEST(FigureAnchorArrow, NewSingleArrowOutlineHandleAndPorts)
{
    const AcAllowPorts ports;
    // The axis is the middle line of the rectangle, from (0,50) to (200,50), and the value is half
    // the height, 50. The shaft takes half of that on each side, y 25 to 75, and the handle sits
    // at (100,100), across from the middle.
    AcPtr<CFOPNewSingleArrowShape> p = AcNew<CFOPNewSingleArrowShape>(CRect(0, 0, 200, 100));
    EXPECT_EQ(p->GetShapeType(), 221);
    EXPECT_EQ(p->GetRuntimeClass()->m_wSchema, 0u);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CFOPAdvAnchorShape)));
    EXPECT_EQ(AcPoints(p->GetOutlinePoints()), "(0,50) (50,100) (50,75) (200,75) (200,25) (50,25) (50,0) ");
    EXPECT_EQ(p->GetAnchorPoint(), CPoint(100, 100));
    EXPECT_EQ(p->GetAnchorValue(0), 50.0);
    CFOShapeHandleList handles;
    p->AddExtraHandles(&handles);
    ASSERT_EQ(handles.GetHandleCount(), 1);
    EXPECT_EQ(handles.GetHandle(0)->GetType(), 14);
    ASSERT_EQ(p->GetPortCount(), 2);
    EXPECT_EQ(AcPortPoint(*p, 0), CPoint(0, 50));
    EXPECT_EQ(AcPortPoint(*p, 1), CPoint(200, 50));
    EXPECT_TRUE(p->GetPropRotateProtect());
    FOPSimpleCompositePolygon polygons;
    p->GetOutlinePolygon(polygons);
    ASSERT_EQ(polygons.GetCount(), 1);
    EXPECT_EQ(polygons.GetObject(0)->GetPointCount(), 8);
    // At x 120 the shaft covers y 25 to 75, so (120,60) is a hit. The point (120,90) is inside the
    // shape's rectangle but beside the shaft, which shows that the area follows the outline.
    EXPECT_TRUE(p->GetArea()->HitTest(120, 60, 0));
    EXPECT_FALSE(p->GetArea()->HitTest(120, 90, 0));
}

TEST(FigureAnchorArrow, HeadIsAtMostAQuarterOfTheAxis)
{
    struct Case {
        CRect rc;
        const char* outline;
    };
    // On an axis of 100 the head is a quarter, 25 long. On one of 400 a quarter would be 100, but
    // the head stays at 50, which is also the half width here.
    const Case cases[] = {
        {CRect(0, 0, 100, 100), "(0,50) (25,100) (25,75) (100,75) (100,25) (25,25) (25,0) "},
        {CRect(0, 0, 400, 100), "(0,50) (50,100) (50,75) (400,75) (400,25) (50,25) (50,0) "},
    };
    for (const Case& c : cases) {
        AcPtr<CFOPNewSingleArrowShape> p = AcNew<CFOPNewSingleArrowShape>(c.rc);
        EXPECT_EQ(AcPoints(p->GetOutlinePoints()), c.outline);
    }
    // The reverse arrow is the single one with its ends exchanged.
    AcPtr<CFOPNewReverseSingleArrowShape> rev = AcNew<CFOPNewReverseSingleArrowShape>(CRect(0, 0, 200, 100));
    // Each x of the single arrow becomes 200 - x: the tip (0,50) turns into (200,50) and the barb
    // (50,100) into (150,100). The points keep their order.
    EXPECT_EQ(AcPoints(rev->GetOutlinePoints()), "(200,50) (150,100) (150,75) (0,75) (0,25) (150,25) (150,0) ");
    EXPECT_TRUE(rev->GetPropRotateProtect());
}

TEST(FigureAnchorArrow, DoubleArrowHasTenPointsWithTipsOnBothEnds)
{
    AcPtr<CFOPNewDoubleArrowShape> p = AcNew<CFOPNewDoubleArrowShape>(CRect(0, 0, 200, 100));
    const std::vector<POINT> outline = p->GetOutlinePoints();
    // The size is asserted before indexes 0 and 5 are read. Those two are the tips: the outline
    // starts at the far end and reaches the start of the axis halfway round.
    ASSERT_EQ(outline.size(), 10u);
    EXPECT_EQ(CPoint(outline[0]), CPoint(200, 50));
    EXPECT_EQ(CPoint(outline[5]), CPoint(0, 50));
    EXPECT_EQ(AcPoints(outline), "(200,50) (150,100) (150,75) (50,75) (50,100) (0,50) (50,0) (50,25) (150,25) (150,0) ");
    EXPECT_FALSE(p->GetPropRotateProtect());
}

TEST(FigureAnchorArrow, NegatedWidthGivesTheSameArrowAndAMirroredFlash)
{
    struct Case {
        CFOPAnchorOutlineShape* (*make)();
        bool bMirrored;
    };
    const Case cases[] = {
        {[]() -> CFOPAnchorOutlineShape* { return new CFOPNewSingleArrowShape; }, false},
        {[]() -> CFOPAnchorOutlineShape* { return new CFOPNewReverseSingleArrowShape; }, false},
        {[]() -> CFOPAnchorOutlineShape* { return new CFOPNewDoubleArrowShape; }, false},
        {[]() -> CFOPAnchorOutlineShape* { return new CFOPCommShape; }, true},
    };
    for (const Case& c : cases) {
        AcPtr<CFOPAnchorOutlineShape> p(c.make());
        p->AddRef();
        // Axis from (0, 50) to (200, 50) for every class.
        p->Create(CRect(0, c.bMirrored ? 50 : 0, 200, c.bMirrored ? 50 : 100));
        p->SetAnchorValue(0, 40.0);
        std::vector<POINT> plus = p->GetOutlinePoints();
        p->SetAnchorValue(0, -40.0);
        const std::vector<POINT> minus = p->GetOutlinePoints();
        // For the flash the sign matters: the figure is reflected in the axis at y 50, so y
        // becomes 100 - y, as 90 becomes 10. The first check makes sure the two outlines are not
        // simply equal.
        if (c.bMirrored) {
            EXPECT_NE(AcPoints(plus), AcPoints(minus));
            for (POINT& pt : plus)
                pt.y = 100 - pt.y;
            EXPECT_EQ(AcPoints(plus), AcPoints(minus));
            continue;
        }
        // An arrow is symmetrical about its axis, so a negative value lists the same points from
        // the other side. Sorting takes the order out of the comparison.
        EXPECT_EQ(AcPoints(AcSorted(plus)), AcPoints(AcSorted(minus))) << p->GetRuntimeClass()->m_lpszClassName;
    }
}

TEST(FigureAnchorArrow, MirroringReflectsTheFigureItsHandleAndItsPreview)
{
    struct Case {
        CFOPAnchorOutlineShape* (*make)();
        CPoint ptA, ptB;  // the mirror line
    };
    const auto single = []() -> CFOPAnchorOutlineShape* { return new CFOPNewSingleArrowShape; };
    const auto reverse = []() -> CFOPAnchorOutlineShape* { return new CFOPNewReverseSingleArrowShape; };
    const auto flash = []() -> CFOPAnchorOutlineShape* { return new CFOPCommShape; };
    const Case cases[] = {
        {single, CPoint(400, 0), CPoint(400, 100)},  // across a vertical line
        {single, CPoint(0, 50), CPoint(300, 50)},    // across its own axis
        {reverse, CPoint(400, 0), CPoint(400, 100)},
        {flash, CPoint(400, 0), CPoint(400, 100)},
        {flash, CPoint(0, 200), CPoint(300, 200)},
    };
    // Each point reflected across the line, which is vertical or horizontal here.
    const auto reflect = [](const Case& c, std::vector<POINT> points) {
        for (POINT& pt : points) {
            // Equal x at both ends means a vertical line, and x is reflected: with the line at 400
            // a tip at 0 goes to 800. Otherwise the line is taken as horizontal and y is
            // reflected; a slanting line would not fit this helper.
            if (c.ptA.x == c.ptB.x)
                pt.x = 2 * c.ptA.x - pt.x;
            else
                pt.y = 2 * c.ptA.y - pt.y;
        }
        return points;
    };
    for (const Case& c : cases) {
        AcPtr<CFOPAnchorOutlineShape> p(c.make());
        p->AddRef();
        p->Create(CRect(0, 0, 300, 100));
        const char* pszClass = p->GetRuntimeClass()->m_lpszClassName;
        // The expected outline, ends and handle are worked out before the shape is touched,
        // because both the preview and the real mirroring below change what these calls return.
        const std::vector<POINT> mirrored = reflect(c, p->GetOutlinePoints());
        const std::vector<POINT> ends = reflect(c, {p->GetPointArray()[0], p->GetPointArray()[1]});
        const std::vector<POINT> handle = reflect(c, {POINT(p->GetAnchorPoint())});
        const double dValue = p->GetAnchorValue(0);

        // The preview while the mirror line is dragged.
        p->ResetTrackPoints();
        // Fills the tracked state only. The skeleton read from it goes through
        // BuildSkeletonOutline, giving the outline a user would see during the drag; it is kept
        // until the real mirroring can be compared with it.
        p->GetMirroredPoints(c.ptA, c.ptB);
        POINT sk[6];
        p->GetTrackSkeleton(sk);
        std::vector<POINT> preview;
        p->BuildSkeletonOutline(sk, preview);
        // Dropping the preview must bring the tracked value back to its size and sign before the
        // drag, or the next drag would begin on the wrong side.
        p->ResetTrackPoints();
        EXPECT_EQ(p->GetAnchorTrackValue(0), dValue) << pszClass;

        // The flash's corners are rounded in its own frame: a unit or two off the reflection.
        p->MirrorAroundLine(c.ptA, c.ptB);
        const std::vector<POINT> outline = p->GetOutlinePoints();
        ASSERT_EQ(outline.size(), mirrored.size()) << pszClass;
        // The corners are compared one by one and in order, so mirroring must keep the sequence
        // too. The 3 is the sum of the x and y differences.
        for (std::size_t i = 0; i < outline.size(); ++i)
            EXPECT_LE(std::abs(outline[i].x - mirrored[i].x) + std::abs(outline[i].y - mirrored[i].y), 3)
                << pszClass << " " << AcPoints(outline) << "/ " << AcPoints(mirrored);
        // The preview has no tolerance: it must be the very outline that mirroring produces,
        // roundings included.
        EXPECT_EQ(AcPoints(preview), AcPoints(outline)) << pszClass;
        EXPECT_EQ(AcPoints(p->GetPointArray(), 2), AcPoints(ends)) << pszClass;
        EXPECT_EQ(p->GetAnchorPoint(), CPoint(handle[0])) << pszClass;
        EXPECT_EQ(p->GetAnchorValue(0), dValue) << pszClass;

        // Moving an end afterwards keeps the handle on the side that the outline has it on.
        p->MoveVertex(1, 0, 30);
        const CPoint ptHandle = p->GetAnchorPoint();
        p->MoveAnchor(0, 0);
        EXPECT_LE(std::abs(p->GetAnchorPoint().x - ptHandle.x) + std::abs(p->GetAnchorPoint().y - ptHandle.y), 1)
            << pszClass;
    }
}

TEST(FigureAnchorArrow, CaptionTurnsWithTheAxis)
{
    struct Case {
        CRect rc;
        int nAngle;
    };
    // Angles are in tenths of a degree with y growing downwards. The diagonal to (100,100) gives
    // 450, the one from (100,0) to (0,100) gives 1350, straight up gives -900, and an axis without
    // length gives 0.
    for (const Case c : {Case{CRect(0, 0, 100, 100), 450}, Case{CRect(100, 0, 0, 100), 1350},
                         Case{CRect(0, 100, 0, 0), -900}, Case{CRect(0, 0, 0, 0), 0}}) {
        AcPtr<CFOPAdvAnchorShape> p = AcNew<CFOPAdvAnchorShape>(c.rc);
        EXPECT_EQ(p->GetRotateAngle(), c.nAngle) << c.nAngle;
    }
    AcPtr<CFOPAdvAnchorShape> p = AcNew<CFOPAdvAnchorShape>(CRect(0, 0, 100, 100));
    // With text rotation off the angle reads 0, although the axis still stands at 45 degrees.
    p->SetPropBool(P_ID_WITH_TEXT_ROTATE, FALSE);
    EXPECT_EQ(p->GetRotateAngle(), 0);
    // The caption box of a level arrow: across from the text height, along from its width.
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    AcPtr<CFOPNewSingleArrowShape> arrow = AcNew<CFOPNewSingleArrowShape>(CRect(0, 0, 200, 100), CString(u"Go"));
    CImageDC dc(10, 10);
    CRect rcBox;
    int nFlag = 0;
    arrow->GetTextBoxRect(rcBox, &dc, nFlag);
    EXPECT_EQ(rcBox.CenterPoint().x, 100);
    EXPECT_LT(rcBox.Height(), 200);
    EXPECT_GT(rcBox.Height(), rcBox.Width() / 2);
    // The height is twice a whole number by construction: w / 2 + 1 on each side of the axis. With
    // w = 21 the box runs from 39 to 61, a height of 22.
    EXPECT_EQ(rcBox.Height() % 2, 0);
    // Exactly: the text's height and width, each grown by 2, halved across and along the axis.
    CSize size;
    int nLineHeight = 0;
    CRect rcWide = arrow->GetBoundRect();
    // The measuring rectangle is widened far past the arrow so that its size does not limit the
    // text. The expected box then rests on the plain width and height of the caption.
    rcWide.InflateRect(20000, 20000);
    arrow->MeasureText(size, &dc, arrow->GetDrawText(), rcWide, nLineHeight);
    const int w = size.cx + 2, h = size.cy + 2;
    EXPECT_EQ(rcBox, CRect(100 - h / 2, 50 - w / 2 - 1, 100 + h / 2, 50 + w / 2 + 1));
}

TEST(FigureAnchorArrow, PortsStayOnTheEndsAfterTurnsMovesAndScales)
{
    const AcAllowPorts ports;
    struct Step {
        const char* what;
        void (*apply)(CFOPAnchorOutlineShape&);
    };
    // Each step starts from a new arrow, and the ports are compared with the ends as they are
    // afterwards rather than with fixed numbers. A rounding in the turn or scale therefore has to
    // be the same for both.
    const Step steps[] = {
        {"turn", [](CFOPAnchorOutlineShape& s) { s.RotateAround(900, 100, 50); }},
        {"offset", [](CFOPAnchorOutlineShape& s) { s.OffsetPosition(30, -20); }},
        {"scale", [](CFOPAnchorOutlineShape& s) { s.Scale(1.5, 0.5, 10, 10); }},
    };
    for (const Step& step : steps) {
        AcPtr<CFOPNewDoubleArrowShape> p = AcNew<CFOPNewDoubleArrowShape>(CRect(0, 0, 200, 100));
        step.apply(*p);
        ASSERT_EQ(p->GetPortCount(), 2);
        EXPECT_EQ(AcPortPoint(*p, 0), CPoint(p->GetPointArray()[0])) << step.what;
        EXPECT_EQ(AcPortPoint(*p, 1), CPoint(p->GetPointArray()[1])) << step.what;
    }
    AcPtr<CFOPNewDoubleArrowShape> p = AcNew<CFOPNewDoubleArrowShape>(CRect(0, 0, 200, 100));
    p->RotateAround(900, 100, 50);
    // Makes sure the turn really moves the first end; otherwise the port checks above could pass
    // on a shape that stayed where it was.
    EXPECT_NE(CPoint(p->GetPointArray()[0]), CPoint(0, 50));
    // Without ports nothing is moved and nothing fails.
    p->RemoveAllPorts();
    p->OffsetPosition(5, 5);
    EXPECT_EQ(p->GetPortCount(), 0);
}

TEST(FigureAnchorArrow, FlashShowsItsAxisLengthUntilTheCaptionIsAskedFor)
{
    const AcAllowPorts ports;
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    // The sides 300 and 400 give a diagonal axis of exactly 500, so the length shown as text needs
    // no rounding.
    AcPtr<CFOPCommShape> p = AcNew<CFOPCommShape>(CRect(0, 0, 300, 400), CString(u"Bolt"));
    EXPECT_EQ(p->GetShapeType(), 224);
    EXPECT_EQ(p->GetLineWidth(), 2);
    EXPECT_EQ(p->GetBkColor(), COLORREF(0x00FFFF));
    EXPECT_EQ(p->GetDrawText(), FOGetVisualProxy()->FormatPixelSize(500));
    EXPECT_NE(p->GetDrawText().Find(u"500"), -1);
    p->SetShowCaption(1);
    // Setting the flag switches the drawn text from the length to the caption; the caption itself
    // was there all along.
    EXPECT_EQ(p->GetDrawText().ToUtf8(), "Bolt");
    ASSERT_EQ(p->GetPortCount(), 2);
    EXPECT_EQ(AcPortPoint(*p, 1), CPoint(300, 400));
    EXPECT_EQ(p->GetOutlinePoints().size(), 6u);
    // On a level axis of 200 with the width 40: out to 40 past the middle on the handle's side,
    // back half-way across, on to the end, and the same turned about the middle.
    AcPtr<CFOPCommShape> level = AcNew<CFOPCommShape>(CRect(0, 50, 200, 50));
    EXPECT_EQ(level->GetAnchorValue(0), 20.0);
    EXPECT_EQ(level->GetAnchorPoint(), CPoint(100, 70));
    level->SetAnchorValue(0, 40.0);
    // The second half is the first turned about the middle (100,50), so each point becomes (200 -
    // x, 100 - y): (140,90) gives (60,10) and (110,30) gives (90,70).
    EXPECT_EQ(AcPoints(level->GetOutlinePoints()), "(0,50) (140,90) (110,30) (200,50) (60,10) (90,70) ");
}

TEST(FigureAnchorArrow, EveryClassStoresItsValuesAndWritesThemBackByteIdentical)
{
    const AcAllowPorts ports;
    // The order matters below: the shapes are found again by index, the single arrow at 1 and the
    // flash at 4.
    const std::vector<CFODrawShape* (*)()> makers = {
        []() -> CFODrawShape* { return new CFOPAdvAnchorShape; },
        []() -> CFODrawShape* { return new CFOPNewSingleArrowShape; },
        []() -> CFODrawShape* { return new CFOPNewReverseSingleArrowShape; },
        []() -> CFODrawShape* { return new CFOPNewDoubleArrowShape; },
        []() -> CFODrawShape* { return new CFOPCommShape; },
    };
    std::vector<BYTE> bytes;
    {
        CFODataModel page;
        for (auto make : makers) {
            CFODrawShape* p = make();
            p->Create(CRect(10, 20, 210, 120));
            // The single arrow's rectangle is 100 high, so its value starts at 50 and this move
            // makes it 57, the number looked for after the load.
            p->MoveAnchor(0, 7);
            ASSERT_TRUE(page.AddShape(p));
        }
        // A new shape turns about the middle of its creation rectangle; a loaded one about the
        // middle of its bounds, which take in the first handle: the file written after a load is
        // the one that must come back.
        const std::vector<BYTE> fresh = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
        CFODataModel loaded;
        LoadBytes(fresh, [&](CArchive& ar) { loaded.Serialize(ar); });
        bytes = StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); });
    }
    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetShapeCount(), 5);
    EXPECT_STREQ(back.GetShapeAt(4)->GetRuntimeClass()->m_lpszClassName, "CFOPCommShape");
    auto* pSingle = dynamic_cast<CFOPNewSingleArrowShape*>(back.GetShapeAt(1));
    ASSERT_TRUE(pSingle);
    EXPECT_NEAR(pSingle->GetAnchorValue(0), 57.0, 0.01);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
}

// ---- Callouts

TEST(FigureCallout, DraggedRectCalloutPointsAtWhereTheDragStarted)
{
    // The drag starts at the tail (0,0) and ends at the centre (100,100). The body is not the
    // dragged rectangle: it stands round the centre with half sizes 60 and 50, from (40,50) to
    // (160,150).
    AcPtr<CFOPRectCalloutShape> p = AcNew<CFOPRectCalloutShape>(CRect(0, 0, 100, 100));
    EXPECT_EQ(p->GetShapeType(), 86);
    EXPECT_FALSE(p->IsKindOf(RUNTIME_CLASS(CFODrawPortsShape)));
    EXPECT_EQ(AcPoints(p->GetPointArray(), 2), "(0,0) (100,100) ");
    EXPECT_EQ(p->GetBodyRect(), CRect(40, 50, 160, 150));
    EXPECT_EQ(p->GetAnchorPoint(), CPoint(160, 100));
    EXPECT_EQ(p->GetExtAnchorPoint(), CPoint(100, 150));
    // The top side is 120 wide. The pointer leaves it at an eighth and three eighths, 40 + 15 = 55
    // and 40 + 45 = 85, with the tail between them. The last point repeats the first.
    EXPECT_EQ(AcPoints(p->GetBody()), "(40,50) (55,50) (0,0) (85,50) (160,50) (160,150) (40,150) (40,50) ");
    EXPECT_TRUE(p->GetBody().IsSameData(p->GetTrackBody()));
    EXPECT_EQ(p->GetBkColor(), COLORREF(0x99CC00));
    EXPECT_TRUE(p->GetPropRotateProtect());
    EXPECT_TRUE(p->GetPropMultiLine());
    EXPECT_FALSE(p->IsClosed());
    CFOShapeHandleList handles;
    p->AddResizeHandles(&handles);
    p->AddFrameHandles(&handles);
    p->AddExtraHandles(&handles);
    // The resize and frame handles come to two together, and the two body anchors follow as types
    // 14 and 15.
    ASSERT_EQ(handles.GetHandleCount(), 4);
    EXPECT_EQ(handles.GetHandle(0)->GetType(), 9);
    EXPECT_EQ(handles.GetHandle(2)->GetType(), 14);
    EXPECT_EQ(handles.GetHandle(3)->GetType(), 15);
    CRect rcText;
    int nFlag = 1;
    // Passes no context, so the text box has to come from the body alone. The flag goes in as 1 to
    // show that the call sets it to 0.
    p->GetTextBoxRect(rcText, nullptr, nFlag);
    EXPECT_EQ(rcText, CRect(40, 50, 160, 150));
    EXPECT_EQ(nFlag, 0);
    // Turning does nothing.
    p->RotateAround(900, 100, 100);
    EXPECT_EQ(AcPoints(p->GetPointArray(), 2), "(0,0) (100,100) ");
}

TEST(FigureCallout, PointerSideAndHalfByWhereTheTailLeavesTheBody)
{
    // The body (-60, -50, 60, 50) around the origin; the pointer's three points.
    struct Case {
        CPoint tail;
        const char* pointer;
    };
    // The side is the one crossed by the line from the centre to the tail. A corner belongs to the
    // side that starts there going clockwise: top-left to the top, top-right to the right. For
    // (50,-300) the crossing is at x 50 * 50 / 300, about 8, past the midpoint, so the second half
    // is used.
    const Case cases[] = {
        {CPoint(0, -200), "(-45,-50) (0,-200) (-15,-50) "},   // top midpoint: first half
        {CPoint(-120, -100), "(-45,-50) (-120,-100) (-15,-50) "},  // top-left corner: top
        {CPoint(120, -100), "(60,-38) (120,-100) (60,-12) "},     // top-right corner: right
        {CPoint(120, 100), "(45,50) (120,100) (15,50) "},         // bottom-right corner: bottom
        {CPoint(-120, 100), "(-60,38) (-120,100) (-60,12) "},     // bottom-left corner: left
        {CPoint(-150, 100), "(-60,38) (-150,100) (-60,12) "},
        {CPoint(50, -300), "(15,-50) (50,-300) (45,-50) "},       // top, second half
    };
    for (const Case& c : cases) {
        AcPtr<CFOPRectCalloutShape> p(new CFOPRectCalloutShape);
        p->AddRef();
        ASSERT_TRUE(p->CreateCallout(CPoint(0, 0), c.tail, 60, 50));
        const FOPSimplePolygon& body = p->GetBody();
        ASSERT_EQ(body.GetPointCount(), 8) << c.tail.x << "," << c.tail.y;
        LONG nTip = -1;
        for (LONG i = 0; i < 8; ++i)
            if (CPoint(body.GetPoint(i)) == c.tail)
                nTip = i;
        // The tip must have a point before it, since its neighbours on both sides are read next.
        // An index still at -1, when the tail is not in the body, stops here too.
        ASSERT_GT(nTip, 0);
        const POINT three[3] = {body.GetPoint(nTip - 1), body.GetPoint(nTip), body.GetPoint(nTip + 1)};
        EXPECT_EQ(AcPoints(three, 3), c.pointer) << c.tail.x << "," << c.tail.y;
    }
    // Rounded corners (r = 13): the pointer runs from the end of the corner arc to a sixth of
    // the side short of its midpoint.
    const Case rounded[] = {
        {CPoint(0, -200), "(-47,-50) (0,-200) (-20,-50) "},    {CPoint(50, -300), "(20,-50) (50,-300) (47,-50) "},
        {CPoint(300, 0), "(60,-37) (300,0) (60,-16) "},        {CPoint(300, 100), "(60,16) (300,100) (60,37) "},
        {CPoint(0, 300), "(47,50) (0,300) (20,50) "},          {CPoint(-100, 300), "(-20,50) (-100,300) (-47,50) "},
        {CPoint(-300, 0), "(-60,37) (-300,0) (-60,16) "},      {CPoint(-300, -100), "(-60,-16) (-300,-100) (-60,-37) "},
        {CPoint(120, -100), "(60,-37) (120,-100) (60,-16) "},  {CPoint(-120, 100), "(-60,37) (-120,100) (-60,16) "},
    };
    // The top side runs from -60 to 60: the corner ends at -60 + 13 = -47, and a sixth of 120
    // short of the midpoint is -20. On a side 100 high a sixth is about 16.7 and shows as 16.
    for (const Case& c : rounded) {
        AcPtr<CFOPRoundCalloutShape> p(new CFOPRoundCalloutShape);
        p->AddRef();
        ASSERT_TRUE(p->CreateCallout(CPoint(0, 0), c.tail, 60, 50));
        const FOPSimplePolygon& body = p->GetBody();
        ASSERT_EQ(body.GetPointCount(), 20) << c.tail.x << "," << c.tail.y;
        std::string pointer;
        // The end points are left out so that both neighbours exist. If the tail is not found, the
        // text stays empty and the comparison below fails.
        for (LONG i = 1; i + 1 < body.GetPointCount(); ++i)
            if (CPoint(body.GetPoint(i)) == c.tail) {
                const POINT three[3] = {body.GetPoint(i - 1), body.GetPoint(i), body.GetPoint(i + 1)};
                pointer = AcPoints(three, 3);
            }
        EXPECT_EQ(pointer, c.pointer) << c.tail.x << "," << c.tail.y;
    }
}

TEST(FigureCallout, CreateCalloutAndTheTailInsideTheBody)
{
    AcPtr<CFOPRectCalloutShape> p(new CFOPRectCalloutShape);
    p->AddRef();
    // Takes the centre first, then the tail, then the half sizes. The line to (50,300) leaves the
    // body at x 140 on the bottom, which is read from right to left: five and seven eighths of 160
    // from 280 give 180 and 140.
    ASSERT_TRUE(p->CreateCallout(CPoint(200, 200), CPoint(50, 300), 80, 40));
    EXPECT_EQ(p->GetBodyRect(), CRect(120, 160, 280, 240));
    EXPECT_EQ(AcPoints(p->GetBody()),
              "(120,160) (280,160) (280,240) (180,240) (50,300) (140,240) (120,240) (120,160) ");

    struct Case {
        bool bRound;
        LONG nInside, nOutside;
    };
    for (const Case c : {Case{false, 5, 8}, Case{true, 17, 20}}) {
        AcPtr<CFOPCalloutShape> s(c.bRound ? static_cast<CFOPCalloutShape*>(new CFOPRoundCalloutShape)
                                           : static_cast<CFOPCalloutShape*>(new CFOPRectCalloutShape));
        s->AddRef();
        // The tail (210,190) is inside the body, so the pointer is left out. It accounts for three
        // points: 8 become 5 with square corners and 20 become 17 with round ones.
        s->CreateCallout(CPoint(200, 200), CPoint(210, 190), 80, 40);
        EXPECT_EQ(s->GetBody().GetPointCount(), c.nInside);
        // The tail moved out again brings the pointer back; the body rectangle stays.
        s->MoveVertex(0, -200, 0);
        EXPECT_EQ(s->GetBody().GetPointCount(), c.nOutside);
        EXPECT_EQ(s->GetBodyRect(), CRect(120, 160, 280, 240));
        EXPECT_NE(AcPoints(s->GetBody()).find("(10,190)"), std::string::npos);
    }
}

TEST(FigureCallout, AnchorsSizeTheBodyAndStopTwentyFromTheCentre)
{
    AcPtr<CFOPRectCalloutShape> p = AcNew<CFOPRectCalloutShape>(CRect(0, 0, 100, 100));
    // Only the x part counts for this anchor: 60 + 40 = 100, and the 13 is dropped. The other
    // anchor reads only y, so its 9 is dropped in the same way.
    EXPECT_TRUE(p->MoveAnchor(40, 13));
    EXPECT_EQ(p->GetHalfWidth(), 100.0);
    EXPECT_EQ(p->GetAnchorPoint(), CPoint(200, 100));
    EXPECT_EQ(p->GetBodyRect(), CRect(0, 50, 200, 150));
    EXPECT_TRUE(p->MoveAnchor(-500, 0));
    EXPECT_EQ(p->GetHalfWidth(), 20.0);
    EXPECT_EQ(p->GetAnchorPoint(), CPoint(120, 100));
    EXPECT_TRUE(p->MoveExtAnchor(9, -500));
    EXPECT_EQ(p->GetHalfHeight(), 20.0);
    EXPECT_EQ(p->GetExtAnchorPoint(), CPoint(100, 120));

    // The round callout keeps 12.5 from its creation until its anchor moves.
    AcPtr<CFOPRoundCalloutShape> round = AcNew<CFOPRoundCalloutShape>(CRect(0, 0, 100, 100));
    // The value keeps its half, but the body is laid out in whole units, 12 on each side of the
    // centre: 88 to 112. Creation does not apply the minimum of 20.
    EXPECT_EQ(round->GetHalfHeight(), 12.5);
    EXPECT_EQ(round->GetBodyRect(), CRect(75, 88, 125, 112));
    EXPECT_EQ(round->GetExtAnchorPoint(), CPoint(100, 112));
    const std::vector<BYTE> bytes = AcStore(*round);
    CFOPRoundCalloutShape back;
    AcLoad(back, bytes);
    EXPECT_EQ(back.GetHalfHeight(), 12.5);
    // Even a move by nothing goes through the minimum, so this call lifts 12.5 to at least 20.
    round->MoveExtAnchor(0, 0);
    EXPECT_GE(round->GetHalfHeight(), 20.0);
}

// A body sized by a handle is hit and bounded at its new size at once, a cloud's bubbles too.
TEST(FigureCallout, AnAnchorMoveRebuildsTheHitAreaAtTheNewSize)
{
    struct Case {
        int nKind;
        bool bSecond;
        CPoint ptInside;  // in the new body or bubble, outside the old
    };
    // The body spans x 90 to 210 and y 50 to 150. Widened by 60 it reaches 270, so x 265 becomes
    // inside; heightened by 60 it reaches 210, which takes in y 195.
    for (const Case& c : {Case{85, false, CPoint(265, 100)}, Case{86, false, CPoint(265, 100)},
                          Case{87, false, CPoint(265, 100)}, Case{87, true, CPoint(150, 195)},
                          Case{86, true, CPoint(150, 195)}}) {
        SCOPED_TRACE(testing::Message() << c.nKind << (c.bSecond ? " second" : " first"));
        CFODataModel page;
        CFODrawShape* p = page.CreateCalloutByType(c.nKind, CPoint(150, 100), CPoint(0, 0), 60, 50, 1);
        ASSERT_TRUE(p);
        // The point must miss first. Otherwise the hit after the move would prove nothing about
        // the area being rebuilt.
        ASSERT_FALSE(p->GetArea()->HitTest(c.ptInside.x, c.ptInside.y, 0));
        if (c.bSecond)
            page.MoveShapeExtAnchor(p, 0, 60);
        else
            page.MoveShapeAnchor(p, 60, 0);
        EXPECT_TRUE(p->GetArea()->HitTest(c.ptInside.x, c.ptInside.y, 0));
        // An area built now from the current outline is the yardstick: the stored one must have
        // the same bounds, not merely contain the tested point.
        CFOArea fresh;
        p->BuildOutlineArea(&fresh);
        EXPECT_EQ(p->GetArea()->GetBoundRect(), fresh.GetBoundRect());
    }
}

TEST(FigureCallout, AnAbandonedAnchorDragLeavesTheBodyAsItWas)
{
    AcPtr<CFOPRectCalloutShape> p = AcNew<CFOPRectCalloutShape>(CRect(0, 0, 100, 100));
    const std::string body = AcPoints(p->GetBody());
    p->ResetTrackPoints();
    // Both handles are dragged without a reset in between, so the tracked body must take in both
    // sizes, 100 and 80, while the real 60 and 50 stay.
    EXPECT_TRUE(p->TrackAnchor(40, 0));
    EXPECT_TRUE(p->TrackExtAnchor(0, 30));
    EXPECT_EQ(p->GetHalfWidth(), 60.0);
    EXPECT_EQ(p->GetHalfHeight(), 50.0);
    EXPECT_EQ(p->GetTrackHalfHeight(), 80.0);
    EXPECT_EQ(p->GetAnchorPoint(), CPoint(160, 100));
    EXPECT_NE(AcPoints(p->GetTrackBody()), body);
    // Abandoned: the body, the half sizes and a later rebuild stay as they were.
    p->ResetTrackPoints();
    // Updating the bounds may rebuild the body. It is called after the drag was dropped to show
    // that no tracked size finds its way into the real one.
    p->UpdateBounds();
    EXPECT_EQ(p->GetHalfWidth(), 60.0);
    EXPECT_EQ(p->GetTrackHalfWidth(), 60.0);
    EXPECT_EQ(AcPoints(p->GetBody()), body);
    // Tracking afterwards shows the body at its real size.
    p->TrackVertex(1, 0, 0);
    EXPECT_EQ(AcPoints(p->GetTrackBody()), body);
}

TEST(FigureCallout, ScalingMovesTheEndsAndKeepsTheBodySize)
{
    AcPtr<CFOPRectCalloutShape> p = AcNew<CFOPRectCalloutShape>(CRect(0, 0, 100, 100));
    // The centre goes from (100,100) to (200,200), but the half sizes stay 60 and 50, so the body
    // is (140,150) to (260,250). Both anchors have to follow the centre.
    p->Scale(2.0, 2.0, 0.0, 0.0);
    EXPECT_EQ(AcPoints(p->GetPointArray(), 2), "(0,0) (200,200) ");
    EXPECT_EQ(p->GetBodyRect(), CRect(140, 150, 260, 250));
    EXPECT_EQ(p->GetAnchorPoint(), CPoint(260, 200));
    EXPECT_EQ(p->GetExtAnchorPoint(), CPoint(200, 250));
    // The area round the anchors is hit where they now are.
    CFOArea extra;
    p->BuildExtraArea(&extra);
    EXPECT_EQ(p->GetExtraArea()->GetBoundRect(), extra.GetBoundRect());
    // Moving the centre takes the anchors along and leaves the tail.
    p->MoveVertex(1, -100, 0);
    EXPECT_EQ(AcPoints(p->GetPointArray(), 2), "(0,0) (100,200) ");
    EXPECT_EQ(p->GetAnchorPoint(), CPoint(160, 200));
    // The round callout's feedback has rounded corners too.
    AcPtr<CFOPRoundCalloutShape> round = AcNew<CFOPRoundCalloutShape>(CRect(0, 0, 100, 100));
    round->ResetTrackPoints();
    // Fills the tracked points only. Point 1 being a curve control shows that the feedback is
    // built by the rounded version of the body.
    round->GetScaledPoints(2.0, 2.0, 0.0, 0.0);
    EXPECT_EQ(round->GetTrackBody().GetPointCount(), 20);
    EXPECT_EQ(round->GetTrackBody().GetFlag(1), FOP_POINT_CONTROL);
}

// The body stands upright on the screen whatever the matrix holds, so after a flip (a scale by
// -1, as the Arrange menu does) or a turn the handles still size it from its centre lines.
TEST(FigureCallout, HandlesSizeTheBodyAfterAFlipOrATurn)
{
    struct Case {
        int nKind;
        double sx, sy;
        int nTurn;
    };
    const Case cases[] = {
        {86, -1, 1, 0}, {86, 1, -1, 0}, {86, -1, -1, 0}, {85, -1, 1, 0},
        {87, 1, -1, 0}, {84, -1, 1, 0}, {84, 1, 1, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nKind) + " " + std::to_string(c.sx) + " " + std::to_string(c.sy) + " " +
                     std::to_string(c.nTurn));
        CFODataModel page;
        auto* p = static_cast<CFOPCalloutShape*>(page.CreateCalloutByType(c.nKind, CPoint(200, 200), CPoint(50, 300), 80, 40, 0));
        ASSERT_TRUE(p);
        // Scaling about the centre itself keeps (200,200) in place and moves only the tail: with
        // sx of -1 it goes from 50 to 350.
        p->Scale(c.sx, c.sy, 200, 200);
        if (c.nTurn) {
            // These shapes are protected against turning, so the protection is lifted before
            // RotateAround. The turn is about the tail, so the centre moves, and it is read again
            // below.
            p->SetPropBool(P_ID_ROTATEPROTECT, FALSE);
            p->RotateAround(c.nTurn, 50, 300);
        }
        const CPoint ptCentre(p->GetPointArray()[1]);
        ASSERT_EQ(p->GetAnchorPoint(), ptCentre + CSize(80, 0));
        p->ResetTrackPoints();
        p->TrackAnchor(10, 3);
        EXPECT_EQ(p->GetTrackHalfWidth(), 90.0);
        // Drops the drag before the same offset is committed. Both start from 80 and must reach
        // 90, so feedback and result agree after the flip or turn.
        p->ResetTrackPoints();
        p->MoveAnchor(10, 3);
        EXPECT_EQ(p->GetHalfWidth(), 90.0);
        EXPECT_EQ(p->GetAnchorPoint(), ptCentre + CSize(90, 0));
        p->MoveExtAnchor(4, 10);
        EXPECT_EQ(p->GetHalfHeight(), 50.0);
        EXPECT_EQ(p->GetHalfWidth(), 90.0);
        EXPECT_EQ(p->GetExtAnchorPoint(), ptCentre + CSize(0, 50));
        // Pushed past the centre they stop twenty short of it.
        p->MoveAnchor(-500, 0);
        EXPECT_EQ(p->GetHalfWidth(), 20.0);
        EXPECT_EQ(p->GetAnchorPoint(), ptCentre + CSize(20, 0));
        p->MoveExtAnchor(0, -500);
        EXPECT_EQ(p->GetHalfHeight(), 20.0);
        EXPECT_EQ(p->GetExtAnchorPoint(), ptCentre + CSize(0, 20));
    }
}

// Stretched unevenly, flipped or not, a handle follows the drag on the screen and stops twenty
// base units from the centre along its own axis, as the stretch of that axis shows it.
TEST(FigureCallout, AnUnevenStretchMovesAndStopsEachHandleOnItsOwnAxis)
{
    const struct {
        double sx, sy;
        int nWidthStop, nHeightStop;
    } cases[] = {{-2, 1, 40, 20}, {2, -1, 40, 20}, {-1, 2, 20, 40}, {1, -2, 20, 40}, {2, 1, 40, 20}, {1, 2, 20, 40}};
    // The stop is 20 times the size of that axis's factor, whatever its sign: for -2 and 1 the
    // width stops 40 from the centre and the height 20.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + " " + std::to_string(c.sy));
        CFODataModel page;
        auto* p = static_cast<CFOPCalloutShape*>(page.CreateCalloutByType(86, CPoint(200, 200), CPoint(50, 300), 80, 40, 0));
        ASSERT_TRUE(p);
        p->Scale(c.sx, c.sy, 0, 0);
        const CPoint ptCentre(p->GetPointArray()[1]);
        // A drag within the stops moves the handle as far on the screen.
        const CPoint ptAnchor = p->GetAnchorPoint(), ptExt = p->GetExtAnchorPoint();
        // A drag of 10 moves the handle by 10 on the screen and not by 20, even where the axis is
        // stretched by two. The part across the handle's axis is ignored.
        p->MoveAnchor(10, 3);
        EXPECT_EQ(p->GetAnchorPoint(), ptAnchor + CSize(10, 0));
        p->MoveExtAnchor(4, 10);
        EXPECT_EQ(p->GetExtAnchorPoint(), ptExt + CSize(0, 10));
        p->MoveAnchor(-500, 0);
        EXPECT_EQ(p->GetAnchorPoint(), ptCentre + CSize(c.nWidthStop, 0));
        p->MoveExtAnchor(0, -500);
        EXPECT_EQ(p->GetExtAnchorPoint(), ptCentre + CSize(0, c.nHeightStop));
    }
}

// The mirror tool reflects the tail and the centre; the body stays upright at its size and the
// handles stay on its right and bottom sides, where a drag sizes it.
TEST(FigureCallout, MirroringReflectsTheEndsAndKeepsTheHandlesOnTheBody)
{
    struct Case {
        int nKind;
        CPoint a, b;
        const char* pszPoints;
    };
    // The first line is the y axis, so x changes sign; the second is the x axis, so y does. The
    // third is the diagonal, which swaps the coordinates: (50,300) becomes (300,50).
    const Case cases[] = {
        {86, CPoint(0, 0), CPoint(0, 100), "(-50,300) (-200,200) "},
        {85, CPoint(0, 0), CPoint(100, 0), "(50,-300) (200,-200) "},
        {87, CPoint(0, 0), CPoint(100, 100), "(300,50) (200,200) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKind);
        CFODataModel page;
        auto* p = static_cast<CFOPCalloutShape*>(page.CreateCalloutByType(c.nKind, CPoint(200, 200), CPoint(50, 300), 80, 40, 0));
        ASSERT_TRUE(p);
        p->ResetTrackPoints();
        p->GetMirroredPoints(c.a, c.b);
        EXPECT_EQ(AcPoints(p->GetTrackPointArray(), 2), c.pszPoints);
        // The feedback shows the upright body around the mirrored centre, pointing at the tail.
        const CRect rcBody = CFOPCalloutShape::BodyRect(p->GetTrackPointArray()[1], 80, 40);
        // The expected body is built from its parts, the rectangle round the mirrored centre, the
        // mirrored tail and the corner size, and not by reflecting the old one. The real body is
        // compared with the same text further down.
        const std::string body = AcPoints(
            p->BuildBodyPolygon(rcBody, CPoint(p->GetTrackPointArray()[0]), CFOPCalloutShape::CornerSize(rcBody)));
        EXPECT_EQ(AcPoints(p->GetTrackBody()), body);

        p->MirrorAroundLine(c.a, c.b);
        EXPECT_EQ(AcPoints(p->GetPointArray(), 2), c.pszPoints);
        const CPoint ptCentre(p->GetPointArray()[1]);
        // The half sizes keep their axes: after the diagonal mirroring the body is still 160 wide
        // and 80 high.
        EXPECT_EQ(p->GetBodyRect(), CRect(ptCentre.x - 80, ptCentre.y - 40, ptCentre.x + 80, ptCentre.y + 40));
        EXPECT_EQ(AcPoints(p->GetBody()), body);
        CFOShapeHandleList handles;
        p->AddExtraHandles(&handles);
        ASSERT_EQ(handles.GetHandleCount(), 2);
        EXPECT_EQ(handles.GetHandle(0)->GetPoint(), ptCentre + CSize(80, 0));
        EXPECT_EQ(handles.GetHandle(1)->GetPoint(), ptCentre + CSize(0, 40));
        p->MoveAnchor(10, 0);
        EXPECT_EQ(p->GetHalfWidth(), 90.0);
        p->MoveExtAnchor(0, 10);
        EXPECT_EQ(p->GetHalfHeight(), 50.0);
        // Undone by mirroring again: the shape comes back as it was.
        const std::string before = AcPoints(p->GetPointArray(), 2) + AcPoints(p->GetBody());
        const CPoint ptAnchor = p->GetAnchorPoint();
        p->MirrorAroundLine(c.a, c.b);
        p->MirrorAroundLine(c.a, c.b);
        EXPECT_EQ(AcPoints(p->GetPointArray(), 2) + AcPoints(p->GetBody()), before);
        EXPECT_EQ(p->GetAnchorPoint(), ptAnchor);
    }
}

TEST(FigureCallout, PageCreatesCalloutsByKindWithTheirNames)
{
    CFODataModel page;
    struct Case {
        int nKind;
        const char* pszClass;
    };
    for (const Case c : {Case{85, "CFOPRoundCalloutShape"}, Case{86, "CFOPRectCalloutShape"},
                         Case{87, "CFOPCloudCalloutShape"}}) {
        CFODrawShape* p = page.CreateCalloutByType(c.nKind, CPoint(200, 200), CPoint(50, 300), 80, 40, 1);
        ASSERT_TRUE(p) << c.nKind;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.pszClass);
        EXPECT_EQ(p->GetShapeType(), c.nKind);
        EXPECT_EQ(AcPoints(p->GetPointArray(), 2), "(50,300) (200,200) ");
        EXPECT_EQ(static_cast<CFOPCalloutShape*>(p)->GetBodyRect(), CRect(120, 160, 280, 240));
        // Compares the first seven characters only, so whatever the page puts after them is left
        // open.
        EXPECT_EQ(p->GetCaptionText().Left(7).ToUtf8(), "Caption");
    }
    EXPECT_EQ(page.GetShapeCount(), 3);
    // By type id, as other shapes.
    for (const Case c : {Case{86, "CFOPRectCalloutShape"}, Case{221, "CFOPNewSingleArrowShape"},
                         Case{251, "CFOPCloudShape"}}) {
        // No AddRef here: the pointer gives up the reference that the shape arrives with. The
        // count read below is still 3, so this call does not add the shape to the page, unlike
        // CreateCalloutByType.
        AcPtr<CFODrawShape> p(page.CreateShapeByType(c.nKind, CRect(0, 0, 200, 100)));
        ASSERT_TRUE(p) << c.nKind;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.pszClass);
    }
    // An unknown kind gives null and leaves the page as it was.
    EXPECT_EQ(page.CreateCalloutByType(99, CPoint(0, 0), CPoint(9, 9), 30, 30, 0), nullptr);
    EXPECT_EQ(page.GetShapeCount(), 3);
}

TEST(FigureCallout, EachClassWritesBackByteIdenticalAndDamagedBodiesAreRefused)
{
    const std::vector<CFOPCalloutShape* (*)()> makers = {
        []() -> CFOPCalloutShape* { return new CFOPRoundCalloutShape; },
        []() -> CFOPCalloutShape* { return new CFOPRectCalloutShape; },
        []() -> CFOPCalloutShape* { return new CFOPCloudCalloutShape; },
    };
    for (auto make : makers) {
        AcPtr<CFOPCalloutShape> p(make());
        p->AddRef();
        p->Create(CRect(0, 0, 300, 200), CString(u"Note"));
        p->MoveAnchor(11, 0);
        const std::vector<BYTE> bytes = AcStore(*p);
        AcPtr<CFOPCalloutShape> back(make());
        back->AddRef();
        AcLoad(*back, bytes);
        EXPECT_EQ(back->GetHalfWidth(), p->GetHalfWidth());
        EXPECT_EQ(AcPoints(back->GetBody()), AcPoints(p->GetBody()));
        EXPECT_EQ(back->GetAnchorPoint(), p->GetAnchorPoint());
        EXPECT_EQ(AcStore(*back), bytes);

        // The body's count: negative, or more points than bytes remain.
        const std::size_t nAt = bytes.size() - (4 + 9 * static_cast<std::size_t>(p->GetBody().GetPointCount()));
        // The first count is -1 when read as signed, the second is the largest positive one, and
        // the third asks for a single point more than the bytes hold. Each must end in an archive
        // exception.
        for (DWORD nCount : {0xFFFFFFFFu, 0x7FFFFFFFu, static_cast<DWORD>(p->GetBody().GetPointCount() + 1)}) {
            std::vector<BYTE> bad = bytes;
            for (int i = 0; i < 4; ++i)
                bad[nAt + i] = static_cast<BYTE>(nCount >> (8 * i));
            AcPtr<CFOPCalloutShape> kept(make());
            kept->AddRef();
            EXPECT_THROW(AcLoad(*kept, bad), CArchiveException) << nCount;
        }
    }
    // The cloud callout's stored body: 302 points and no flags.
    AcPtr<CFOPCloudCalloutShape> cloud = AcNew<CFOPCloudCalloutShape>(CRect(0, 0, 300, 200));
    ASSERT_EQ(cloud->GetBody().GetPointCount(), 302);
    for (LONG i = 0; i < 302; ++i)
        ASSERT_EQ(cloud->GetBody().GetFlag(i), 0) << i;
}

class FigureAnchorCalloutDamage : public testing::TestWithParam<damage::Kind> {};

TEST_P(FigureAnchorCalloutDamage, DamagedRecordsReadOrThrow)
{
    std::vector<BYTE> good;
    {
        CFODataModel page;
        auto* pArrow = new CFOPNewSingleArrowShape;
        pArrow->Create(CRect(0, 0, 200, 100));
        auto* pCallout = new CFOPRoundCalloutShape;
        pCallout->Create(CRect(0, 0, 100, 100));
        ASSERT_TRUE(page.AddShape(pArrow));
        ASSERT_TRUE(page.AddShape(pCallout));
        // Added with an end arrow so that the arrow's own record is among the bytes that get
        // damaged.
        auto* pCaption = new CFOCaptionShape;
        pCaption->Create(CRect(0, 0, 150, 80));
        pCaption->SetEndArrowType(2);
        ASSERT_TRUE(page.AddShape(pCaption));
        good = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    damage::Sweep(
        [](const std::vector<BYTE>& bytes) -> BOOL {
            CFODataModel page;
            LoadBytes(bytes, [&](CArchive& ar) { page.Serialize(ar); });
            // When a damaged page does load, its shapes still have to get through a bounds update
            // with whatever values were read.
            for (int i = 0; i < page.GetShapeCount(); ++i)
                page.GetShapeAt(i)->UpdateBounds();
            return TRUE;
        },
        good, GetParam(), 17, 150);
}

// Each kind of damage becomes a test of its own, so a failure names the kind.
INSTANTIATE_TEST_SUITE_P(Kinds, FigureAnchorCalloutDamage,
                         testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                         damage::Kind::kBodyWords));

// ---- Caption

namespace {

std::string AcLeader(const CFOCaptionShape& p) { return AcPoints(std::vector<POINT>(p.GetLeader(), p.GetLeader() + 3)); }

// Notes the segments the caption hands to the proxy.
class CaptionNotingProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(CaptionNotingProxy)
public:
    // The proxy is made from its runtime class and the test holds no pointer to the object, so the
    // list is static. It outlives each proxy and has to be cleared before a drawing is recorded.
    static std::vector<POINT>& Lines()
    {
        static std::vector<POINT> lines;
        return lines;
    }
    // Adds two entries for each segment, start and then end, and passes the call on so that the
    // line is still drawn.
    void DrawLine(CDC* pDC, const POINT& a, const POINT& b) override
    {
        Lines().push_back(a);
        Lines().push_back(b);
        CFOPVisualProxy::DrawLine(pDC, a, b);
    }
};

}  // namespace

IMPLEMENT_DYNCREATE(CaptionNotingProxy, CFOPVisualProxy)

TEST(FigureCaption, DraggedCaptionGetsABoxAndALeaderWithOneBend)
{
    AcPtr<CFOCaptionShape> p = AcNew<CFOCaptionShape>(CRect(100, 100, 300, 200));
    EXPECT_EQ(p->GetShapeType(), 84);
    EXPECT_EQ(p->GetRuntimeClass()->m_wSchema, 1u | VERSIONABLE_SCHEMA);
    EXPECT_EQ(AcPoints(p->GetPointArray(), 2), "(100,100) (300,200) ");
    EXPECT_EQ(p->GetCaptionBox(), CRect(250, 175, 350, 225));
    // The bend lies midway between the target and the facing side of the box, (100 + 250) / 2 =
    // 175, at the height of the box's centre. From there the leader runs level to the side.
    EXPECT_EQ(AcLeader(*p), "(100,100) (175,200) (250,200) ");
    EXPECT_EQ(p->GetAnchorPoint(), CPoint(350, 200));
    EXPECT_EQ(p->GetExtAnchorPoint(), CPoint(300, 225));
    EXPECT_FALSE(p->GetEndArrow());
    CRect rcText;
    int nFlag = 1;
    p->GetTextBoxRect(rcText, nullptr, nFlag);
    EXPECT_EQ(rcText, CRect(250, 175, 350, 225));
    // The outline: the box, then the leader.
    FOPSimpleCompositePolygon outline;
    p->GetOutlinePolygon(outline);
    ASSERT_EQ(outline.GetCount(), 2);
    EXPECT_EQ(AcPoints(*outline.GetObject(1)), "(100,100) (175,200) (250,200) ");
}

TEST(FigureCaption, TheLeaderTakesTheSideThatFacesTheTarget)
{
    const CRect box(250, 175, 350, 225);
    struct Case {
        CPoint ptTarget;
        const char* leader;
    } cases[] = {
        {{500, 100}, "(500,100) (425,200) (350,200) "},
        // Exactly above the centre: the right side.
        {{300, 0}, "(300,0) (325,200) (350,200) "},
        {{299, 0}, "(299,0) (274,200) (250,200) "},
    };
    for (const Case& c : cases) {
        // The target goes in as the first point and the other two are filled by the call. The box
        // is a copy, because BuildLeader takes it by reference and may move it.
        CPoint leader[3] = {c.ptTarget, c.ptTarget, c.ptTarget};
        CRect rc = box;
        FOCaptionSettings().BuildLeader(leader, rc);
        const std::vector<POINT> points(leader, leader + 3);
        EXPECT_EQ(AcPoints(points), c.leader);
        EXPECT_EQ(rc, box);
    }
    // Style 0 slides the box to meet a straight leader on its top or bottom; style 1 goes
    // straight to the side.
    FOCaptionSettings straight;
    straight.m_nLeaderStyle = 0;
    CPoint leader[3] = {CPoint(100, 100), {}, {}};
    CRect rc = box;
    straight.BuildLeader(leader, rc);
    // The box slid up from 175 to 100, so that its centre line at x 300 meets the target's height.
    // The leader is level, and its last two points coincide.
    EXPECT_EQ(rc, CRect(250, 100, 350, 150));
    EXPECT_EQ(leader[1], CPoint(300, 100));
    EXPECT_EQ(leader[2], CPoint(300, 100));
    straight.m_nLeaderStyle = 1;
    // Puts the box back first: style 0 has moved this copy, and style 1 is to be measured on the
    // original place.
    rc = box;
    straight.BuildLeader(leader, rc);
    EXPECT_EQ(leader[1], CPoint(250, 200));
    EXPECT_EQ(leader[2], CPoint(250, 200));
    // The creation feedback draws the same leader.
    ASSERT_TRUE(FOCalloutGeometryHook());
    CPoint fed[3];
    FOCalloutGeometryHook()->GetCaptionLeader(CPoint(100, 100), box, fed);
    EXPECT_EQ(fed[1], CPoint(175, 200));
    CPoint outline[64];
    // More than four points means that the outline holds more than the corners of the box. The
    // last argument is the room in the array.
    EXPECT_GT(FOCalloutGeometryHook()->GetCalloutOutline(86, box, CPoint(100, 100), outline, 64), 4);
}

TEST(FigureCaption, HandlesSizeTheBoxAndStopAtTwenty)
{
    AcPtr<CFOCaptionShape> p = AcNew<CFOCaptionShape>(CRect(100, 100, 300, 200));
    // A drag of -200 would take the half width of 50 below zero, so it stops at 20 and the handle
    // rests at 300 + 20. The 7 across is ignored.
    ASSERT_TRUE(p->MoveAnchor(-200, 7));
    EXPECT_EQ(p->GetHalfWidth(), 20.0);
    EXPECT_EQ(p->GetAnchorPoint(), CPoint(320, 200));
    ASSERT_TRUE(p->MoveExtAnchor(3, -100));
    EXPECT_EQ(p->GetHalfHeight(), 20.0);
    EXPECT_EQ(p->GetCaptionBox(), CRect(280, 180, 320, 220));
    // A drag changes only the tracked size.
    p->ResetTrackPoints();
    ASSERT_TRUE(p->TrackAnchor(30, 0));
    EXPECT_EQ(p->GetTrackHalfWidth(), 50.0);
    EXPECT_EQ(p->GetHalfWidth(), 20.0);
    // Scaling moves target and box centre apart, the box keeps its size.
    AcPtr<CFOCaptionShape> q = AcNew<CFOCaptionShape>(CRect(100, 100, 300, 200));
    // The scaling is about the target, which therefore stays. The centre goes to 100 + 2 * 200 =
    // 500 and 100 + 2 * 100 = 300, and the box keeps its 100 by 50.
    q->Scale(2.0, 2.0, 100.0, 100.0);
    EXPECT_EQ(AcPoints(q->GetPointArray(), 2), "(100,100) (500,300) ");
    EXPECT_EQ(q->GetCaptionBox(), CRect(450, 275, 550, 325));
    EXPECT_EQ(q->GetAnchorPoint(), CPoint(550, 300));
    EXPECT_EQ(q->GetLeader()[0], CPoint(100, 100));
    // Moving the box takes the handles along and leaves the target.
    q->MoveVertex(1, -100, 0);
    EXPECT_EQ(q->GetAnchorPoint(), CPoint(450, 300));
    EXPECT_EQ(q->GetLeader()[0], CPoint(100, 100));
}

TEST(FigureCaption, StorageKeepsFloatsHandlesAndTheArrowStyle)
{
    AcPtr<CFOCaptionShape> p = AcNew<CFOCaptionShape>(CRect(100, 100, 300, 200), CString(u"Note"));
    p->SetEndArrowType(3);
    p->UpdateCursor();
    const std::vector<BYTE> bytes = AcStore(*p);
    // After the base: two handles, the arrow's record, two floats, three leader points.
    AcPtr<CFOCaptionShape> back(new CFOCaptionShape);
    back->AddRef();
    AcLoad(*back, bytes);
    EXPECT_EQ(back->GetHalfWidth(), 50.0);
    EXPECT_EQ(back->GetHalfHeight(), 25.0);
    EXPECT_EQ(back->GetAnchorPoint(), CPoint(350, 200));
    EXPECT_EQ(back->GetExtAnchorPoint(), CPoint(300, 225));
    EXPECT_EQ(AcLeader(*back), "(100,100) (175,200) (250,200) ");
    ASSERT_TRUE(back->GetEndArrow());
    EXPECT_EQ(back->GetEndArrow()->GetRuntimeClass(), p->GetEndArrow()->GetRuntimeClass());
    EXPECT_EQ(AcStore(*back), bytes);
    // The tail of the record: 4-byte floats 50.0 and 25.0, then the leader count 3.
    const std::size_t nAt = bytes.size() - (4 + 3 * 8) - 8;
    float fWidth = 0, fHeight = 0;
    std::memcpy(&fWidth, &bytes[nAt], 4);
    std::memcpy(&fHeight, &bytes[nAt + 4], 4);
    EXPECT_EQ(fWidth, 50.0f);
    EXPECT_EQ(fHeight, 25.0f);
    // Without an arrow the null tag; a copy keeps the arrow.
    AcPtr<CFODrawShape> copy(p->Copy());
    copy->AddRef();
    EXPECT_TRUE(static_cast<CFOCaptionShape*>(copy.get())->GetEndArrow());
    // With the arrow gone the property reads 0, and the record written next must load as a caption
    // without one.
    p->RemoveEndArrow();
    EXPECT_EQ(p->GetPropEndArrow(), 0);
    AcPtr<CFOCaptionShape> plain(new CFOCaptionShape);
    plain->AddRef();
    AcLoad(*plain, AcStore(*p));
    EXPECT_FALSE(plain->GetEndArrow());
}

TEST(FigureCaption, AnEndArrowShortensTheFirstSegmentAndPointsAtTheTarget)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CaptionNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    for (const int nStyle : {0, 3}) {
        SCOPED_TRACE(nStyle);
        // Target and centre share y 200, so the leader is level and the shortening shows in x
        // alone.
        AcPtr<CFOCaptionShape> p = AcNew<CFOCaptionShape>(CRect(100, 200, 300, 200));
        p->SetPropEndArrow(nStyle);
        p->UpdateCursor();
        EXPECT_EQ(p->GetEndArrow() != nullptr, nStyle != 0);
        CImageDC dc(400, 300);
        // The list is shared by both rounds, so it is emptied just before drawing; the count of
        // four below then stands for two segments.
        CaptionNotingProxy::Lines().clear();
        p->OnDrawFlat(&dc);
        const std::vector<POINT>& lines = CaptionNotingProxy::Lines();
        // Target (100, 200), box left side at x 250: one bend on the straight line.
        ASSERT_EQ(lines.size(), 4u);
        const int nLength = p->GetEndArrow() ? p->GetEndArrow()->m_nLength : 0;
        // The first segment starts one arrow length away from the target, or right at it when
        // there is no arrow. The tip itself stays on the target and the base names the bend, which
        // sets the direction.
        EXPECT_EQ(lines[0].x, 100 + nLength);
        EXPECT_EQ(lines[1].x, 175);
        EXPECT_EQ(lines[3].x, 250);
        if (const CFOBaseEndObject* pArrow = p->GetEndArrow()) {
            EXPECT_EQ(pArrow->m_ptTip, CPoint(100, 200));
            EXPECT_EQ(pArrow->m_ptBase, CPoint(175, 200));
        }
    }
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

TEST(FigureCaption, PageMakesCaptionsWithTheirArrow)
{
    CFODataModel page;
    CFODrawShape* p = page.CreateCalloutByType(84, CPoint(300, 200), CPoint(100, 100), 60, 30, 1);
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CFOCaptionShape");
    auto* pCaption = static_cast<CFOCaptionShape*>(p);
    EXPECT_EQ(pCaption->GetCaptionBox(), CRect(240, 170, 360, 230));
    EXPECT_EQ(p->GetPropEndArrow(), 3);
    EXPECT_TRUE(pCaption->GetEndArrow());
    EXPECT_EQ(p->GetCaptionText().Left(7).ToUtf8(), "Caption");
    // The FALSE leaves the arrow off, while the caption made by kind above gets style 3 from the
    // page.
    CFODrawShape* q = page.CreateCaptionShape(84, CPoint(300, 200), CPoint(100, 100), 60, 30, FALSE);
    ASSERT_TRUE(q);
    EXPECT_FALSE(static_cast<CFOCaptionShape*>(q)->GetEndArrow());
    EXPECT_EQ(page.GetShapeCount(), 2);
}

// ---- Clouds

TEST(FigureCloud, OutlineFromTheQuarterSizesInDoubles)
{
    struct Case {
        CRect rc;
        const char* points;
    };
    // Each point is laid out from the rectangle's left and top in quarter sizes. The first is half
    // a quarter across and one quarter down: (50,100) for 400 by 400, (15,20) for 120 by 80.
    // Inverted, the quarters are -30 and -20, giving 120 - 15 = 105 and 80 - 20 = 60.
    const Case cases[] = {
        {CRect(0, 0, 400, 400),
         "(50,100) (50,-60) (150,-20) (150,140) (150,-5) (250,-65) (250,80) (250,-65) (400,-5) (350,140) (416,140) "
         "(416,300) (350,300) (400,430) (225,435) (230,305) (230,435) (130,440) (130,310) (130,455) (40,425) "
         "(40,280) (-22,280) (-12,100) (50,100) "},
        {CRect(0, 0, 120, 80),
         "(15,20) (15,-12) (45,-4) (45,28) (45,-1) (75,-13) (75,16) (75,-13) (120,-1) (105,28) (125,28) (125,60) "
         "(105,60) (120,86) (67,87) (69,61) (69,87) (39,89) (39,63) (39,92) (12,83) (12,54) (-6,54) (-3,20) "
         "(15,20) "},
        // Inverted: the same expressions on negative quarter sizes, not a normalised rectangle.
        {CRect(120, 80, 0, 0),
         "(105,60) (105,92) (75,84) (75,52) (75,81) (45,93) (45,64) (45,93) (0,81) (15,52) (-5,52) (-5,20) (15,20) "
         "(0,-6) (52,-8) (51,18) (51,-8) (81,-9) (81,17) (81,-12) (108,-3) (108,26) (126,26) (123,60) (105,60) "},
    };
    for (const Case& c : cases) {
        AcPtr<CFOPCloudShape> p = AcNew<CFOPCloudShape>(c.rc);
        EXPECT_EQ(AcPoints(p->GetPointArray(), p->GetPointCount()), c.points);
    }
    AcPtr<CFOPCloudShape> p = AcNew<CFOPCloudShape>(CRect(0, 0, 400, 400));
    EXPECT_EQ(p->GetShapeType(), 251);
    FOPSimpleCompositePolygon polygons;
    p->GetOutlinePolygon(polygons);
    ASSERT_EQ(polygons.GetCount(), 1);
    const FOPSimplePolygon& outline = *polygons.GetObject(0);
    // The 25 stored points are eight curves: an end at every third index and two controls between.
    // The outline has one point more, at index 25, which is not a control.
    ASSERT_EQ(outline.GetPointCount(), 26);
    for (LONG i = 0; i < 26; ++i)
        EXPECT_EQ(outline.IsControlPoint(i), i < 24 && i % 3 != 0) << i;
    // Hit as a curve: inside a bump above the rectangle, not in the notch between two.
    EXPECT_TRUE(p->GetArea()->HitTest(100, 20, 0));
    EXPECT_FALSE(p->GetArea()->HitTest(100, -20, 0));
    EXPECT_FALSE(p->GetArea()->HitTest(-40, 200, 0));
    // Stored with nothing of its own.
    const std::vector<BYTE> bytes = AcStore(*p);
    // Reads the cloud's bytes into the ports class, which works because the cloud adds nothing to
    // the record. A field added to the cloud's storage would make this step and the round trip
    // worth another look.
    CFODrawPortsShape plain;
    AcLoad(plain, bytes);
    CFOPCloudShape back;
    AcLoad(back, bytes);
    EXPECT_EQ(AcPoints(back.GetPointArray(), 25), AcPoints(p->GetPointArray(), 25));
    EXPECT_EQ(AcStore(back), bytes);
}

TEST(FigureCloud, ThePageMakesOneThatDrawsFilledBumpsAndTurnsIntoAPath)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    CFODataModel page;
    AcPtr<CFODrawShape> made(page.CreateShapeByType(251, RECT{100, 100, 500, 500}));
    ASSERT_TRUE(made);
    ASSERT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CFOPCloudShape");
    CImageDC dc(600, 600);
    // A black ground lets the default white fill be told from untouched pixels.
    dc.FillSolidRect(0, 0, 600, 600, 0x000000);
    made->OnDraw(&dc);
    dc.Flush();
    const QImage& image = *dc.GetImage();
    // White by default, also inside the top-left bump above the rectangle.
    EXPECT_EQ(image.pixel(200, 110) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(300, 300) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0x000000u);
    // The notch between the first two bumps stays empty.
    EXPECT_EQ(image.pixel(252, 130) & 0xFFFFFF, 0x000000u);

    // Into a path: with the option the curves stay; without it the bumps become lines between
    // the nine ends.
    AcPtr<CFOPCloudShape> cloud = AcNew<CFOPCloudShape>(CRect(0, 0, 400, 400));
    for (const BOOL bCurves : {FALSE, TRUE}) {
        SCOPED_TRACE(bCurves);
        AcPtr<CFODrawShape> converted(cloud->ConvertToPathShape(nullptr, &bCurves));
        ASSERT_TRUE(converted);
        converted->AddRef();
        auto* pPath = dynamic_cast<CFOPathShape*>(converted.get());
        ASSERT_NE(pPath, nullptr);
        const FOPSimplePolygon& outline = *pPath->GetPathOutline().GetObject(0);
        if (bCurves) {
            EXPECT_EQ(pPath->GetPathKind(), 5);
            ASSERT_GE(outline.GetPointCount(), 26);
            // Compares only as much text as the cloud's own 25 points take up, since the converted
            // outline may carry points after them.
            EXPECT_EQ(AcPoints(outline).substr(0, AcPoints(cloud->GetPointArray(), 25).size()),
                      AcPoints(cloud->GetPointArray(), 25));
        } else {
            EXPECT_EQ(pPath->GetPathKind(), 2);
            // Without curves only the nine curve ends are left, indexes 0, 3, up to 24, and the
            // controls fall away. The start shows three times, as first end, last end and closing
            // point.
            EXPECT_EQ(AcPoints(outline),
                      "(50,100) (150,140) (250,80) (350,140) (350,300) (230,305) (130,310) (40,280) (50,100) (50,100) ");
        }
    }
}

TEST(FigureCloudCallout, BodyFitsTheTableAndBubblesTrailToTheTail)
{
    AcPtr<CFOPCloudCalloutShape> p = AcNew<CFOPCloudCalloutShape>(CRect(0, 0, 300, 200));
    EXPECT_EQ(p->GetShapeType(), 87);
    EXPECT_EQ(p->GetBodyRect(), CRect(240, 150, 360, 250));
    const FOPSimplePolygon& body = p->GetBody();
    ASSERT_EQ(body.GetPointCount(), 302);
    // The table's box, (182,216) to (374,336), is stretched onto the body. Its closing point
    // (199,256) is 17 of 192 across and 40 of 120 down, which gives 240 + 10.6 and 150 + 33.3,
    // rounded to (251,183).
    EXPECT_EQ(CPoint(body.GetPoint(0)), CPoint(251, 183));
    EXPECT_EQ(CPoint(body.GetPoint(300)), CPoint(251, 183));
    EXPECT_EQ(CPoint(body.GetPoint(301)), CPoint(251, 183));
    const FOPRect rcBody = body.GetBoundRect();
    EXPECT_EQ(CRect(rcBody.left, rcBody.top, rcBody.right, rcBody.bottom), CRect(240, 150, 360, 250));

    // The table: closed, at most 5 apart, five repeats, its box.
    const POINT* pTable = p->GetCloudPoints();
    ASSERT_EQ(p->GetCloudPointCount(), 301);
    int nRepeats = 0;
    // Walks the table once, keeping its running box, checking each step's length and counting
    // neighbours that coincide.
    LONG l = pTable[0].x, t = pTable[0].y, r = l, b = t;
    for (int i = 1; i < 301; ++i) {
        const double d = std::hypot(double(pTable[i].x - pTable[i - 1].x), double(pTable[i].y - pTable[i - 1].y));
        EXPECT_LE(d, 5.0) << i;
        nRepeats += d == 0.0 ? 1 : 0;
        l = std::min(l, pTable[i].x), t = std::min(t, pTable[i].y);
        r = std::max(r, pTable[i].x), b = std::max(b, pTable[i].y);
    }
    EXPECT_EQ(nRepeats, 5);
    EXPECT_EQ(CRect(l, t, r, b), CRect(182, 216, 374, 336));
    EXPECT_EQ(CPoint(pTable[300]), CPoint(199, 256));

    struct Bubble {
        CPoint centre;
        int rx, ry;
    };
    // The bubbles sit at one half, three quarters and the whole of the way from the centre
    // (300,200) to the tail (0,0). Their radii shrink with the half sizes: 60 gives 10, then 6,
    // then 4.
    const Bubble expected[3] = {{CPoint(150, 100), 10, 8}, {CPoint(75, 50), 6, 5}, {CPoint(0, 0), 4, 3}};
    for (int i = 0; i < 3; ++i) {
        POINT c{0, 0};
        int rx = 0, ry = 0;
        CFOPCloudCalloutShape::GetBubble(i, p->GetPointArray()[1], p->GetPointArray()[0], p->GetHalfWidth(),
                                         p->GetHalfHeight(), c, rx, ry);
        EXPECT_EQ(CPoint(c), expected[i].centre) << i;
        EXPECT_EQ(rx, expected[i].rx) << i;
        EXPECT_EQ(ry, expected[i].ry) << i;
    }
    // The smallest sizes the anchors allow give the least radii.
    POINT c{0, 0};
    int rx = 0, ry = 0;
    CFOPCloudCalloutShape::GetBubble(0, POINT{0, 0}, POINT{0, 0}, 20.0, 20.0, c, rx, ry);
    // In the first call below the limit the radius no longer follows the body: in the ratio seen
    // above a half width of 20 would give about 3, but 8 is the least for this bubble.
    EXPECT_EQ(rx, 8);
    CFOPCloudCalloutShape::GetBubble(2, POINT{0, 0}, POINT{0, 0}, 20.0, 20.0, c, rx, ry);
    EXPECT_EQ(ry, 2);

    // A point in the smallest bubble and outside the body hits the shape.
    EXPECT_TRUE(p->GetArea()->HitTest(1, 1, 0));
    EXPECT_TRUE(p->GetArea()->HitTest(150, 100, 0));
    EXPECT_FALSE(p->GetArea()->HitTest(40, 150, 0));
    EXPECT_TRUE(p->GetBoundRect().PtInRect(CPoint(1, 1)));
    // Moving the tail changes only the bubbles.
    const std::string before = AcPoints(p->GetBody());
    // The tail goes to (20,10). The smallest bubble is only 4 by 3 in radius, so it no longer
    // covers (1,1), while the body's points must not change.
    p->MoveVertex(0, 20, 10);
    EXPECT_EQ(AcPoints(p->GetBody()), before);
    EXPECT_FALSE(p->GetArea()->HitTest(1, 1, 0));
}

// ---- Looks

TEST(FigureAnchorCallout, AllTheShapesMatchTheirReference)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    CImageDC dc(480, 360);
    dc.FillSolidRect(0, 0, 480, 360, 0xFFFFFF);
    std::vector<AcPtr<CFODrawShape>> shapes;
    // Takes the reference that the stored pointer will release, creates the shape and then sets
    // the line colour, so the colour is not overwritten by creation defaults.
    const auto add = [&](CFODrawShape* p, const CRect& rc) {
        p->AddRef();
        p->Create(rc);
        p->SetLineColor(0x802000);
        shapes.emplace_back(p);
    };
    add(new CFOPAdvAnchorShape, CRect(10, 10, 100, 60));
    add(new CFOPNewSingleArrowShape, CRect(120, 20, 230, 80));
    add(new CFOPNewReverseSingleArrowShape, CRect(245, 20, 355, 80));
    add(new CFOPNewDoubleArrowShape, CRect(370, 20, 470, 80));
    add(new CFOPCommShape, CRect(20, 120, 110, 230));
    add(new CFOPRectCalloutShape, CRect(130, 120, 190, 190));
    add(new CFOPRoundCalloutShape, CRect(265, 125, 300, 200));
    add(new CFOPCloudCalloutShape, CRect(335, 115, 410, 200));
    add(new CFOPCloudShape, CRect(40, 260, 200, 335));
    // Index 4 is the flash. The flag makes it draw its caption in place of its axis length, so
    // changing the order of the list above means changing this index as well.
    static_cast<CFOPCommShape*>(shapes[4].get())->SetShowCaption(1);
    for (auto& p : shapes)
        p->OnDraw(&dc);
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + "/tests/data/shapes/figures",
                                     "anchor_callout_shapes.png");
}

// The caption stands in the callout's body, whichever way its tail points: the shape's own
// points are only the tail and the centre.
TEST(FigureCallout, TheCaptionStandsInTheBody)
{
    CFODataModel page;
    for (int nKind : {85, 86, 87}) {
        for (const CPoint tail : {CPoint(50, 300), CPoint(350, 40)}) {
            // Packs both loop values into one number: kind 85 with its tail at x 50 reads 85050.
            SCOPED_TRACE(nKind * 1000 + tail.x);
            CFODrawShape* p = page.CreateCalloutByType(nKind, CPoint(200, 200), tail, 80, 40, 1);
            ASSERT_TRUE(p);
            // Replaces the caption given by the page, and the red font sets the letters apart from
            // the rest of the figure.
            p->SetCaption(u"MMMM");
            p->SetPropColor(P_ID_FONT_COLOR, RGB(255, 0, 0));
            CImageDC dc(400, 400);
            p->OnDraw(&dc);
            dc.Flush();
            const QImage img = dc.GetImage()->copy();
            QRect ink;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb c = img.pixel(x, y);
                    // Takes in strongly red pixels and leaves out the pale ones at the edges of
                    // letters. Each one widens the rectangle, which ends up as the box of the
                    // visible text.
                    if (qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90)
                        ink |= QRect(x, y, 1, 1);
                }
            const CRect body = static_cast<CFOPCalloutShape*>(p)->GetBodyRect();
            ASSERT_FALSE(ink.isEmpty());
            // Built from width and height because QRect counts its right and bottom edges as
            // inside.
            EXPECT_TRUE(QRect(body.left, body.top, body.Width(), body.Height()).contains(ink))
                << ink.left() << "," << ink.top() << " " << ink.right() << "," << ink.bottom();
            // Lying inside the body is not enough: text centred between tail and centre would
            // stand near (125,250) for the first tail. The allowance of 3 covers the uneven ink of
            // the letters.
            EXPECT_NEAR(ink.center().x(), body.CenterPoint().x, 3);
            EXPECT_NEAR(ink.center().y(), body.CenterPoint().y, 3);
        }
    }
}
